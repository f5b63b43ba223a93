#pragma once
// The settings of one run, copied from the main window when the start button is pressed.
// Every field carries the name of the control it comes from and holds that control's raw value:
// texts unchanged (each reader converts where it uses them), check boxes as their state,
// drop-down lists as their index (and the chosen item's text where a run needs it), labels as
// their caption (a path or the placeholder text while nothing is chosen).
//
// The groups follow the option panels; EditOptions inherits them all, so a run reads a field by
// its control's name: options.THead, options.ChCutTime.
//
// `ChClip` is deliberately absent: the user may switch it while a run goes on, and the frame run
// reads it afresh for every frame through its host, never from a copy.

#include <QString>
#include <QStringList>

#include <cstdint>

namespace vantrel {

// State of a check box: 0 not ticked, 1 ticked, 2 greyed.
using CheckState = int;
inline constexpr CheckState kUnticked = 0;
inline constexpr CheckState kTicked = 1;
inline constexpr CheckState kGreyed = 2;

// A greyed box (`ChCut` starts that way) counts as ticked.
constexpr bool IsTicked(CheckState state) { return state != kUnticked; }

inline const QString kBackPlaceholder = QStringLiteral("背景图(未指定，双击指定背景图)");
inline const QString kWatermarkPicturePlaceholder = QStringLiteral("图片表情水印文件未指定(双击指定)");
inline const QString kIntroPlaceholder = QStringLiteral("片头视频未指定(双击指定片头视频)");
inline const QString kSubtitleFolderPlaceholder = QStringLiteral("字幕来自哪个文件夹未指定");

struct ModeOptions {
    bool OptEdit = true;
    bool OptZimu = false;
    bool OptGen = false;
    bool OptMerger = false;
    CheckState ChFrames = kTicked;
    CheckState ChSerial = kUnticked;
    CheckState ChBat = kUnticked;
    QString LOutDir; // the output folder, ending in "/"; start-up makes it AppDataDir
};

struct CompressionOptions {
    CheckState ChComp = kUnticked;
    QString TComp = QStringLiteral("16");
};

struct SizeOptions {
    CheckState ChResize = kUnticked;
    QString TW = QStringLiteral("1280");
    QString TH = QStringLiteral("720");
};

struct TimeCutOptions {
    CheckState ChCutTime = kUnticked;
    CheckState ChPercent = kUnticked;
    QString THead = QStringLiteral("1");
    QString TEnd = QStringLiteral("1");
    CheckState ChPrecise = kUnticked;
};

struct CropOptions {
    CheckState ChSizeCut = kUnticked;
    bool OptCutPexil = true; // false: a random percentage per side
    QString TCutNum = QStringLiteral("5");     // the frame run writes its drawn value back here
    QString TCutPercent = QStringLiteral("1"); // and here, in the unit chosen
    CheckState ChCutOnly = kUnticked;
};

struct RotateOptions {
    CheckState ChRotate = kUnticked;
    int CmbRotate = 4;
    QString CmbRotateText = QStringLiteral("Hflip-水平左右翻转");
};

struct BackgroundOptions {
    CheckState ChAddBack = kUnticked;
    QString LBack = kBackPlaceholder;
    CheckState ChBlur = kUnticked;
    CheckState ChBlank = kUnticked;
    QString TBlank = QStringLiteral("20");
    int CmbPads = 0;
    QStringList List5;
};

struct PictureWatermarkOptions {
    CheckState ChAddTokens = kUnticked;
    QString LSYPic = kWatermarkPicturePlaceholder;
    CheckState ChZoom = kUnticked;
    int CmbSYPic = 0;
    QStringList List4;
};

struct TextWatermarkOptions {
    CheckState ChAddTxt = kUnticked;
    QString TSY = QStringLiteral("在此指定水印文字，30字以内");
    int CmbPosSY = 0;
    QString CmbFont = QStringLiteral("微软雅黑"); // the family of the chosen entry
    QString CmbFontFile = QStringLiteral("/Windows/Fonts/msyh.ttc");
    QString CmbColorName = QStringLiteral("white");
    CheckState ChHigh = kUnticked;
};

struct SpeedOptions {
    CheckState ChSpeed = kUnticked;
};

struct IntroOptions {
    CheckState ChHead = kUnticked;
    QString LHeadV = kIntroPlaceholder;
};

struct FrameModeOptions {
    CheckState ChBackup = kUnticked;
    QString TMaxS = QStringLiteral("5");
};

struct SubtitleOptions {
    QStringList List3;
    CheckState ChPaire = kUnticked;
    CheckState ChFromSub = kUnticked;
    QString LZimu = kSubtitleFolderPlaceholder;
    CheckState ChFtoJ = kUnticked;
};

struct MergeOptions {
    QStringList List1; // merge groups: paths each followed by one TAB
    CheckState ChFast = kUnticked;
    QString TBit = QStringLiteral("1580");
};

struct SeriesOptions {
    QString TNewMax = QStringLiteral("3");
    CheckState ChFix = kTicked;
    QString TL = QStringLiteral("500");
    CheckState ChCut = kGreyed;
};

// The form-level values that the option handlers keep.
struct DerivedOptions {
    std::int16_t EditOptionCount = 0;
    QString OverlayPosition = QStringLiteral("main_w-overlay_w-10:10");
    QString VideoCodecArgs = QStringLiteral(" -vcodec libx264 ");
    QStringList SpeedFilterArgs; // one element per argument, as the speed pass hands them on
};

struct EditOptions : ModeOptions,
                     CompressionOptions,
                     SizeOptions,
                     TimeCutOptions,
                     CropOptions,
                     RotateOptions,
                     BackgroundOptions,
                     PictureWatermarkOptions,
                     TextWatermarkOptions,
                     SpeedOptions,
                     IntroOptions,
                     FrameModeOptions,
                     SubtitleOptions,
                     MergeOptions,
                     SeriesOptions,
                     DerivedOptions {};

} // namespace vantrel
