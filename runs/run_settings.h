#pragma once
// The settings of one run, read from the main window once when the start button is pressed
// (window/capture_run_settings.cpp is the only place that knows which control holds what). The
// runs and the dispatch read only this record. Numbers are read once, by the rules below; a path
// that the user has not chosen is empty. The start values are those of a freshly started window.
//
// Whether the frame run saves its frames from memory is deliberately absent: the user may switch
// it while a run goes on, and the frame run asks its host afresh for every frame.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace vantrel {

// The four tasks of the start button.
enum class RunMode { Edit, Subtitles, Series, Merge };

// A number box (or grid cell, runs/grid_cells.h) whose text a media-tool command carries as typed
// while the run's own checks read its number: the command and the checks have always read the
// box that way, and each keeps it.
struct TypedNumber {
    QString typed;
    double value = 0; // ReadNumber(typed)
};

// The reading rules, applied once when the record is filled.
// The number a box holds: its leading number after blanks, 0 when the text begins with none
// ("12abc" 12, " 2.5" 2.5, "" 0).
double ReadNumber(const QString& text);
TypedNumber ReadTypedNumber(const QString& text);
// Compression: the box's number when ticked and above 0, else none.
std::optional<double> ReadCompressionCrf(bool ticked, const QString& text);
// A rotation entry's transpose number: the number its text begins with, cut to whole.
std::int64_t ReadTranspose(const QString& entryText);
// The series' copy count: the box's number rounded to whole (halves to even).
std::int32_t ReadSeriesCopies(const QString& text);
// The series' fixed clip length: the box's milliseconds in seconds when ticked, else none.
std::optional<double> ReadFixedClipSeconds(bool ticked, const QString& milliseconds);

// What runs, over which rows, into which folder.
struct ScopeSettings {
    RunMode mode = RunMode::Edit;
    bool byFrames = true;      // frame mode: the picture is taken apart and composed frame by frame
    bool seriesTicked = false; // the series mode box: a series run whatever the mode
    bool allRows = false;      // every grid row (merge: every group), else the current one
    QString outputFolder;      // ending in "/"
    // How many of the counted edits are ticked (the speed change and the intro are not counted).
    int editCount = 0;
};

// The compression of the re-encoded picture.
struct CompressionSettings {
    // The constant rate factor, present when compression is ticked and its number is above 0.
    std::optional<double> crf;
};

// The picture size: the merge run re-encodes its parts to it; with resize ticked the plain run
// never copies the picture unchanged.
struct SizeSettings {
    bool resize = false;
    TypedNumber width{QStringLiteral("1280"), 1280};
    TypedNumber height{QStringLiteral("720"), 720};
};

// The time cut: head and tail removed, in seconds or in percent of the duration.
struct TimeCutSettings {
    bool on = false;
    bool inPercent = false;
    TypedNumber head{QStringLiteral("1"), 1}; // in seconds the start goes to the tool as typed
    double tail = 1;
    bool precise = false; // the precise cut: the main command re-encodes (runs/direct/plain_commands.h)
};

// The random crop of every side, drawn anew per item; the frame run hands the last draw back.
struct CropSettings {
    bool on = false;
    bool inPixels = true; // else a percentage per side
    bool only = false;    // the crop is the item's whole processing
    // The last value the frame run drew, as the crop box of its unit shows it; none before a draw.
    std::optional<QString> lastDrawn;
};

// Rotation or flip: choices 0 to 3 turn the picture by the tool's transpose number, 4 flips
// left-right, 5 top-bottom.
struct RotationSettings {
    bool on = false;
    int choice = 4;
    std::int64_t transpose = 0; // the number the chosen entry begins with, whole
};

// The background picture behind a smaller foreground.
struct BackgroundSettings {
    bool on = false;
    QString picture;       // empty while none is chosen
    bool blur = false;
    bool margin = false;   // a fixed margin instead of the share of the picture
    double marginPixels = 20;
    int placement = 0;     // where the foreground sits: 0 centred, 1 left, 2 right, 3 bottom, 4 top
    QStringList pictures;  // the list of background pictures (kept from being overwritten)
};

// The picture watermark.
struct PictureWatermarkSettings {
    bool on = false;
    QString picture;      // empty while none is chosen
    bool zoom = false;    // scaled to a share of the picture's area
    int placement = 0;    // the corner, by the placement list's index
    QStringList pictures; // the list of watermark pictures (kept from being overwritten)
};

// The text watermark.
struct TextWatermarkSettings {
    bool on = false;
    QString text = QStringLiteral("在此指定水印文字，30字以内");
    int placement = 0; // by the placement list's index
    QString fontFamily = QStringLiteral("微软雅黑");
    QString fontFile = QStringLiteral("/Windows/Fonts/msyh.ttc"); // the chosen family's file
    QString colourName = QStringLiteral("white");
    bool highQuality = false; // the frame run draws every frame through the BMP work file
};

// The intro clip put in front of every result (frame run, edit mode).
struct IntroSettings {
    bool on = false;
    QString file; // empty while none is chosen
};

// Subtitles: a list of files (item k for grid row k + 1), or files named after each video.
struct SubtitleSettings {
    QStringList files;
    bool pairByName = false;  // look for "video name.srt/.ass/.ssa" instead of the list
    bool fromFolder = false;  // look in `folder` instead of the video's folder
    QString folder;           // empty while none is chosen
    bool toSimplified = false; // traditional Chinese becomes simplified
};

// The merge run's groups: each item holds its paths, each followed by one TAB.
struct MergeSettings {
    QStringList groups;
    bool fast = false; // the parts are stream copies
    QString bitRateTyped = QStringLiteral("1580"); // kbit/s of re-encoded parts, as the tool reads it
};

// The random series run.
struct SeriesSettings {
    // How many copies: the box's number rounded to whole; the status texts show it as typed.
    std::int32_t copies = 3;
    QString copiesTyped = QStringLiteral("3");
    // The inserted clip's fixed length in seconds (the box's milliseconds), else a random one.
    std::optional<double> fixedClipSeconds = 0.5;
    bool crop = true; // crop a few pixels per side and scale back
};

// The media tool's video codec of the assemblies, as the window keeps it: H.264 unless the
// fast-mode box asks for MPEG-4.
inline const QString kDefaultVideoCodecArgs = QStringLiteral(" -vcodec libx264 ");

// Where the picture watermark's overlay goes until the user picks another place: top right,
// 10 pixels in, the first place of the position list.
inline const QString kDefaultOverlayPosition = QStringLiteral("main_w-overlay_w-10:10");

// The values the option handlers keep for the runs.
struct DerivedSettings {
    QString overlayPosition = kDefaultOverlayPosition; // the tool's overlay place
    QString videoCodecArgs = kDefaultVideoCodecArgs;
    QStringList speedFilterArgs; // one element per argument, as the speed pass hands them on
};

struct RunSettings {
    ScopeSettings scope;
    CompressionSettings compression;
    SizeSettings size;
    TimeCutSettings timeCut;
    CropSettings crop;
    RotationSettings rotation;
    BackgroundSettings background;
    PictureWatermarkSettings pictureWatermark;
    TextWatermarkSettings textWatermark;
    bool speed = false;            // the speed pass, with DerivedSettings::speedFilterArgs
    IntroSettings intro;
    bool alternativeAssembly = false; // the frame run assembles through an AVI (nine-digit frame names)
    SubtitleSettings subtitles;
    MergeSettings merge;
    SeriesSettings series;
    DerivedSettings derived;
};

} // namespace vantrel
