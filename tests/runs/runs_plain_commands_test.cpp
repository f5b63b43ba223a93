// The plain edit run's command builders against the argument templates, as tables.

#include "runs/direct/plain_commands.h"
#include "runs/direct/plain_row_texts.h"
#include "runs/speed_filter_args.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Splits on single spaces and drops empty parts, so an empty string gives an empty list, which is
// how the tables say that a builder adds nothing. An argument that itself holds a space cannot be
// written this way; paths with spaces have to be put in after the split.
QStringList L(const char* spaceSeparated)
{
    return QString::fromUtf8(spaceSeparated).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The typed text goes through ReadCompressionCrf first, so each row checks the reading of the
// field and the fragment built from it together.
TEST(PlainCommands, CompressionFragment)
{
    struct Case { bool ticked; const char* value; const char* expected; };
    // The number at the front of the text counts and is written in its shortest form: "22.50abc"
    // becomes 22.5. A ticked box with 0 or no text adds no arguments, the same as an unticked one.
    const Case cases[] = {
        {false, "16", ""},
        {true, "16", "-preset fast -crf:v 16"},
        {true, "22.50abc", "-preset fast -crf:v 22.5"},
        {true, "0", ""},
        {true, "", ""},
    };
    for (const Case& c : cases) {
        RunSettings options;
        options.compression.crf = ReadCompressionCrf(c.ticked, QString::fromUtf8(c.value));
        EXPECT_EQ(CompressionFragment(options), L(c.expected)) << c.value;
    }
}

// The list index and the entry's text reach the options separately: choice takes the index,
// transpose is read from the text. Entries 4 and 5 have no leading number in their text and still
// have to give hflip and vflip.
TEST(PlainCommands, RotationFragment)
{
    struct Case { bool editMode; bool ticked; int index; const char* text; const char* expected; };
    // Index -1 with empty text is a list with nothing chosen: no filter, although the box is
    // ticked.
    const Case cases[] = {
        {true, true, 1, "1-顺时针旋转90度", "-vf transpose=1"},
        {true, true, 3, "3-顺时针旋转90度并垂直翻转", "-vf transpose=3"},
        {true, true, 4, "Hflip-水平左右翻转", "-vf hflip"},
        {true, true, 5, "Vflip-垂直上下翻转", "-vf vflip"},
        {true, true, -1, "", ""},
        {true, false, 5, "Vflip-垂直上下翻转", ""},
        {false, true, 5, "Vflip-垂直上下翻转", ""}, // subtitle mode prepares no rotation
    };
    for (const Case& c : cases) {
        RunSettings options;
        options.scope.mode = c.editMode ? RunMode::Edit : RunMode::Subtitles;
        options.rotation.on = c.ticked;
        options.rotation.choice = c.index;
        options.rotation.transpose = ReadTranspose(QString::fromUtf8(c.text));
        EXPECT_EQ(RotationFragment(options), L(c.expected)) << c.index;
    }
}

// The length is what remains after head and tail: 10 - 0.5 - 1 = 8.5 in seconds. In percent both
// are shares of the duration: 5 and 5 of 60 s cut 3 s at each end and leave 54.
TEST(PlainCommands, TimeCut)
{
    struct Case { bool percent; const char* head; const char* tail; double duration;
                  bool refused; const char* start; const char* length; };
    // The start text depends on how the head was typed: ".5" gives "0.5" and "0.5" gives "00.5",
    // with the same length of 8.5. A cut is refused at a length of exactly zero too, not just
    // below it.
    const Case cases[] = {
        {false, ".5", "1", 10, false, "0.5", "8.5"},
        {false, "0.5", "1", 10, false, "00.5", "8.5"}, // the tool reads 00.5 as 0.5
        {false, "2", "1", 10.04, false, "2", "7.04"},
        {false, "8", "5", 10, true, "8", "-3"},
        {false, "5", "5", 10, true, "5", "0"},         // "-t 0" would keep the whole rest
        {true, "5", "5", 60, false, "3", "54"},
        {true, "1", "1", 10.0125, false, "0.1", "9.812"}, // halves to even: 9.8120 / 0.100125
        {true, "60", "50", 10, true, "6", "-1"},
        {true, "50", "50", 6, true, "3", "0"},
    };
    for (const Case& c : cases) {
        RunSettings options;
        options.timeCut.on = true;
        options.timeCut.inPercent = c.percent;
        // The head is read by ReadTypedNumber and the tail by ReadNumber; the start is expected as
        // text that still shows the typing, while the tail enters just the length.
        options.timeCut.head = ReadTypedNumber(QString::fromUtf8(c.head));
        options.timeCut.tail = ReadNumber(QString::fromUtf8(c.tail));
        const TimeCut cut = ComputeTimeCut(options, c.duration);
        EXPECT_EQ(cut.lengthNotPositive, c.refused) << c.head << " " << c.tail;
        EXPECT_EQ(cut.startText, QString::fromUtf8(c.start)) << c.head;
        EXPECT_EQ(cut.lengthText, QString::fromUtf8(c.length)) << c.head << " " << c.tail;
        // A refused cut still yields a complete fragment, such as "-ss 8 -t -3". A caller
        // therefore has to look at lengthNotPositive; the fragment does not tell.
        EXPECT_EQ(CutFragment(cut), (QStringList{"-ss", cut.startText, "-t", cut.lengthText}));
    }
}

// The start seeks in the input, the length limits the output: an input's "-t" counts from an
// MPEG-TS's first time stamp.
TEST(PlainCommands, TheCutsLengthFollowsTheInput)
{
    // The fragment is taken apart around the input: "-ss" with its value goes before "-i", "-t"
    // with its value after the path.
    EXPECT_EQ(CutInput(L("-ss 1.5 -t 8"), "/in/cam.mts"), L("-ss 1.5 -i /in/cam.mts -t 8"));
    EXPECT_EQ(CutInput({}, "/in/cam.mts"), L("-i /in/cam.mts"));
    // In an MPEG-TS the start is found after the input as well.
    const TimeCut transportStream{false, "1.5", "8", true};
    // CutInput sees just the argument list and the path, so the mark for a transport stream, the
    // last field of the TimeCut, has to reach it through the list that CutFragment builds. That is
    // why this case runs both functions in a row.
    EXPECT_EQ(CutInput(CutFragment(transportStream), "/in/cam.mts"), L("-i /in/cam.mts -t 8 -ss 1.5"));
}

// The precise cut writes the source's exact rate, converted inside its filter, and none when the
// source tells none ("-r 0" is refused by the tool): then its own.
TEST(PlainCommands, ThePreciseCutKeepsTheSourcesExactRate)
{
    RunSettings options;
    options.scope.editCount = 1;
    options.timeCut.precise = true;
    MainCommandInput input;
    input.cut = L("-ss 1 -t 8");
    input.sourcePath = "/in/a.mts";
    input.outputPath = "/out/a.mp4";
    input.bitRate = "800";
    // The empty string stands for a source that tells no rate. "30000/1001" has to come through as
    // a fraction, since a rounded 29.97 would be another rate.
    for (const char* rate : {"30000/1001", "25", ""}) {
        input.frameRate = QString::fromUtf8(rate);
        const QStringList args = BuildMainCommand(options, input).arguments;
        const qsizetype at = args.indexOf("-r");
        // A missing "-r" is turned into an empty string, which equals the empty rate of the last
        // case; one comparison thus covers both presence and absence.
        EXPECT_EQ(at < 0 ? QString() : args.value(at + 1), input.frameRate) << rate;
        // Without a "-vf" the index would be -1 + 1 = 0 and the first argument would be compared,
        // which does not match either, so a missing filter fails here.
        EXPECT_EQ(args.value(args.indexOf("-vf") + 1), "fps=" + (*rate ? input.frameRate : "source_fps")) << rate;
    }
}

// One row of the decision table: the options that choose the form, and the whole command.
struct FormCase {
    const char* name;
    int count;            // EditOptionCount
    bool precise;
    // Rotation and compression reach the builder as ready fragments in the input; the ticks for
    // them in the options keep their defaults.
    bool rotation;
    bool compression;
    // The source's extension, which helps to decide between copying and re-encoding; the output is
    // an MP4 in every row.
    const char* extension;
    bool resize, addBack, addTokens, addText;
    bool watermark;       // the picture watermark fragment is there
    bool size;            // the background's size fragment is there
    MainForm form;
    const char* command;  // "SRC", "OUT", "NEWSIZE", "TMP" stand for the paths
};

// Checks the chosen form and the whole argument list, order included, because the tool applies an
// option to the file that follows it.
TEST(PlainCommands, MainCommandDecisionTable)
{
    // Compression belongs to the last pass that encodes: the row with just compression carries
    // "-crf:v 16", while the rows with a watermark or background pass to follow leave it out.
    // Filters are joined by commas into one "-vf", since the tool uses just the last one given for
    // a stream. An empty command means that this step runs nothing and the text pass does the cut.
    const FormCase cases[] = {
        {"precise with picture watermark", 2, true, false, false, "mp4", 0, 0, 1, 0, true, false,
         MainForm::PreciseWithWatermark,
         "-ss 1 -i SRC -t 8 -vf movie=WM,fps=24000/1001 -y -q:v 0 -q:a 0 -b:v 800k -r 24000/1001 -pix_fmt yuv420p OUT"},
        {"precise with text watermark", 2, true, false, false, "mp4", 0, 0, 0, 1, false, false,
         MainForm::TextPassCarriesCut, ""},
        {"precise with compression", 2, true, false, true, "mp4", 0, 0, 0, 0, false, false,
         MainForm::Precise,
         "-ss 1 -i SRC -t 8 -y -q:v 0 -q:a 0 -b:v 800k -r 24000/1001 -preset fast -crf:v 16 -pix_fmt yuv420p -vf fps=24000/1001 OUT"},
        {"background alone, scaled first", 1, false, false, false, "mp4", 0, 1, 0, 0, false, true,
         MainForm::ScaleForBackground, "-i SRC -y -q:v 0 -q:a 0 -s 640x360 -pix_fmt yuv420p -vf fps=source_fps NEWSIZE"},
        {"fast cut of an MP4 in capitals", 1, false, false, false, "MP4", 0, 0, 0, 0, false, false,
         MainForm::StreamCopy, "-ss 1 -i SRC -t 8 -y -q:v 0 -q:a 0 -c copy OUT"},
        {"fast cut of an AVI", 1, false, false, false, "avi", 0, 0, 0, 0, false, false,
         MainForm::Reencode, "-ss 1 -i SRC -t 8 -y -q:v 0 -q:a 0 -acodec copy -b:v 800k -pix_fmt yuv420p -vf fps=source_fps OUT"},
        {"resize only: re-encoded, no size", 1, false, false, false, "mp4", 1, 0, 0, 0, false, false,
         MainForm::Reencode, "-ss 1 -i SRC -t 8 -y -q:v 0 -q:a 0 -acodec copy -b:v 800k -pix_fmt yuv420p -vf fps=source_fps OUT"},
        {"compression", 2, false, false, true, "mp4", 0, 0, 0, 0, false, false, MainForm::Reencode,
         "-ss 1 -i SRC -t 8 -y -q:v 0 -q:a 0 -acodec copy -b:v 800k -preset fast -crf:v 16 -pix_fmt yuv420p -vf fps=source_fps OUT"},
        {"compression left to the watermark pass", 3, false, false, true, "mp4", 0, 0, 1, 0, true, false,
         MainForm::Reencode, "-ss 1 -i SRC -t 8 -y -q:v 0 -q:a 0 -acodec copy -b:v 800k -pix_fmt yuv420p -vf fps=source_fps OUT"},
        {"text watermark follows: writes Tmp, uncompressed", 3, false, false, true, "mp4", 0, 0, 0, 1, false, false,
         MainForm::Reencode, "-ss 1 -i SRC -t 8 -y -q:v 0 -q:a 0 -acodec copy -b:v 800k -pix_fmt yuv420p -vf fps=source_fps TMP"},
        {"precise rotation pair", 2, true, true, false, "mp4", 0, 0, 0, 0, false, false,
         MainForm::PreciseRotatedPair, "-ss 1 -i SRC -t 8 -vf vflip,fps=24000/1001 -y -q:v 0 -q:a 0 -b:v 800k -r 24000/1001 -pix_fmt yuv420p OUT"},
        // The flip and the compression that were ticked are in the result.
        {"precise rotation with more", 3, true, true, true, "mp4", 0, 0, 0, 0, false, false,
         MainForm::PreciseRotated,
         "-ss 1 -i SRC -t 8 -vf vflip,fps=24000/1001 -y -q:v 0 -q:a 0 -b:v 800k -r 24000/1001 -preset fast -crf:v 16 -pix_fmt yuv420p OUT"},
        // The overlay of the background re-encodes last: it compresses, the cut must not as well.
        {"precise cut, background and compression", 3, true, false, true, "mp4", 0, 1, 0, 0, false, true,
         MainForm::Precise, "-ss 1 -i SRC -t 8 -y -q:v 0 -q:a 0 -b:v 800k -r 24000/1001 -pix_fmt yuv420p -vf fps=24000/1001 OUT"},
        {"rotation with compression", 2, false, true, true, "mp4", 0, 0, 0, 0, false, false, MainForm::Rotated,
         "-ss 1 -i SRC -t 8 -y -q:v 0 -q:a 0 -acodec copy -b:v 800k -vf vflip,fps=source_fps -preset fast -crf:v 16 -pix_fmt yuv420p OUT"},
    };
    // Quotes, spaces and Chinese characters in both paths show that a path stays one untouched
    // list item, without quoting.
    const QString source = QStringLiteral("/in/it's a \"clip\" 中文.mp4");
    const QString output = QStringLiteral("/out/it's a \"clip\" 中文.mp4");
    for (const FormCase& c : cases) {
        RunSettings options;
        options.scope.editCount = static_cast<std::int16_t>(c.count);
        options.timeCut.precise = c.precise;
        options.size.resize = c.resize;
        options.background.on = c.addBack;
        options.pictureWatermark.on = c.addTokens;
        options.textWatermark.on = c.addText;
        MainCommandInput input;
        input.cut = L("-ss 1 -t 8");
        // The scaling form is expected to read the whole source, so its row gets no cut.
        if (c.form == MainForm::ScaleForBackground)
            input.cut.clear();
        input.compression = c.compression ? L("-preset fast -crf:v 16") : QStringList();
        input.rotation = c.rotation ? L("-vf vflip") : QStringList();
        input.watermark = c.watermark ? L("-vf movie=WM") : QStringList();
        input.size = c.size ? L("-s 640x360") : QStringList();
        input.sourceExtension = QString::fromUtf8(c.extension);
        input.sourcePath = source;
        input.outputPath = output;
        input.bitRate = QStringLiteral("800");
        input.frameRate = "24000/1001";
        input.newSizePath = QStringLiteral("/scratch/Merg/NewSize.mp4");
        input.textPassInput = QStringLiteral("/scratch/Merg/Tmp.mp4");

        const MainCommand command = BuildMainCommand(options, input);
        EXPECT_EQ(command.form, c.form) << c.name;
        QStringList expected = L(c.command);
        // Each replacement also searches the text put in before it, and upper and lower case
        // differ. The paths must therefore not contain the later markers in capitals: "Tmp.mp4"
        // and "NewSize.mp4" are left alone by TMP and NEWSIZE.
        expected.replaceInStrings(QStringLiteral("SRC"), source);
        expected.replaceInStrings(QStringLiteral("OUT"), output);
        expected.replaceInStrings(QStringLiteral("NEWSIZE"), input.newSizePath);
        expected.replaceInStrings(QStringLiteral("TMP"), input.textPassInput);
        EXPECT_EQ(command.arguments, expected) << c.name;
        // The row without a command has no last argument; calling last() on an empty list is not
        // allowed.
        if (!expected.isEmpty()) {
            EXPECT_EQ(command.outputFile, expected.last()) << c.name;
        }
    }
}

// yuv420p halves the colour planes in both directions, so the encoder needs even sides. A stream
// copy encodes nothing and must stay without a filter.
TEST(PlainCommands, OddSidesAreCroppedToEvenInEveryReencodingForm)
{
    // Rounds each side down to even: 853x481 becomes 852x480, and even sides stay as they are.
    const QString crop = QStringLiteral("crop=trunc(iw/2)*2:trunc(ih/2)*2");
    const struct {
        const char* name;
        bool precise, rotation;
        const char* extension;
        double width;
        double height;
        QStringList filter; // the -vf value, empty when there is none
    } cases[] = {
        {"odd width, precise", true, false, "mp4", 853, 480, {"-vf", crop + ",fps=source_fps"}},
        {"odd height, re-encoded", false, false, "avi", 854, 481, {"-vf", crop + ",fps=source_fps"}},
        {"odd, rotated: one filter", false, true, "mp4", 853, 481, {"-vf", crop + ",vflip,fps=source_fps"}},
        {"odd, precise rotation pair", true, true, "mp4", 853, 481, {"-vf", crop + ",vflip,fps=source_fps"}},
        {"even, re-encoded", false, false, "avi", 854, 480, {"-vf", "fps=source_fps"}},
        {"odd, stream copy: nothing to encode", false, false, "mp4", 853, 481, {}},
    };
    for (const auto& c : cases) {
        RunSettings options;
        options.scope.editCount = 2;
        options.timeCut.precise = c.precise;
        MainCommandInput input;
        input.cut = L("-ss 1 -t 8");
        input.rotation = c.rotation ? L("-vf vflip") : QStringList();
        input.sourceExtension = QString::fromUtf8(c.extension);
        input.sourcePath = "/in/a.mp4";
        input.outputPath = "/out/a.mp4";
        input.width = c.width;
        input.height = c.height;
        input.bitRate = "800";
        const QStringList args = BuildMainCommand(options, input).arguments;
        const qsizetype vf = args.indexOf("-vf");
        // Takes the flag and its value together, so that an absent filter compares equal to the
        // empty list in the table.
        EXPECT_EQ(vf < 0 ? QStringList() : args.mid(vf, 2), c.filter) << c.name;
        // A second "-vf" would make the tool drop the first one, and the crop with it.
        EXPECT_EQ(args.count("-vf"), c.filter.isEmpty() ? 0 : 1) << c.name;
    }
}

TEST(PlainCommands, SpeedCommand)
{
    const QStringList filters = {"-filter_complex", "[0:v]setpts=0.5*PTS[v];[0:a]atempo=2.0[a]",
                                 "-map", "[v]", "-map", "[a]"};
    // The filters go in unchanged between "-y" and the quality arguments. Input and output are
    // different files, as the tool cannot write over the file it is reading.
    EXPECT_EQ(SpeedCommand("/out/a b.mp4", filters, "/out/Tmp.mp4"),
              QStringList({"-i", "/out/a b.mp4", "-y"}) + filters
                  + QStringList({"-q:v", "0", "-q:a", "0", "-pix_fmt", "yuv420p", "/out/Tmp.mp4"}));
}

TEST(PlainCommands, SoundThatAnMp4CannotHoldIsEncoded)
{
    // In the stream copy "-acodec aac" comes after "-c copy": the later option wins for the sound,
    // and the picture is still copied.
    const struct {
        const char* name;
        const char* extension;
        bool rotation;
        QStringList sound; // what follows the quality arguments
    } cases[] = {
        {"stream copy", "mp4", false, {"-c", "copy", "-acodec", "aac", "-b:a", "192k"}},
        {"fast cut of a camera MOV", "mov", false, {"-acodec", "aac", "-b:a", "192k"}},
        {"flip", "mov", true, {"-acodec", "aac", "-b:a", "192k"}},
    };
    for (const auto& c : cases) {
        RunSettings options;
        options.scope.editCount = 1;
        MainCommandInput input;
        input.rotation = c.rotation ? L("-vf hflip") : QStringList();
        input.sourceExtension = QString::fromUtf8(c.extension);
        input.sourcePath = "/in/cam.mov";
        input.soundCopies = false;
        input.outputPath = "/out/cam.mp4";
        input.bitRate = "800";
        const QStringList args = BuildMainCommand(options, input).arguments;
        // With no cut, "-i", the path, "-y" and the two quality pairs make seven items, so the
        // sound arguments begin at index 7. Giving this input a cut would shift them.
        EXPECT_EQ(args.mid(7, c.sound.size()), c.sound) << c.name;
    }
}

TEST(SpeedFilterArgs, WithoutSoundKeepsOnlyThePictureChain)
{
    // The sound chain goes from its semicolon on, together with its "-map [a]"; a map to a label
    // that no longer exists would make the tool fail. The commas in "atempo=2.0,atempo=2.0" are
    // inside that chain and go with it. Lists without a sound chain come back unchanged.
    const struct { QStringList withSound, withoutSound; } cases[] = {
        {{"-filter_complex", "[0:v]setpts=0.5*PTS[v];[0:a]atempo=2.0[a]", "-map", "[v]", "-map", "[a]"},
         {"-filter_complex", "[0:v]setpts=0.5*PTS[v]", "-map", "[v]"}},
        {{"-filter_complex", "[0:v]setpts=0.25*PTS[v];[0:a]atempo=2.0,atempo=2.0[a]", "-map", "[v]",
          "-map", "[a]"},
         {"-filter_complex", "[0:v]setpts=0.25*PTS[v]", "-map", "[v]"}},
        {{"-filter:v", "setpts=0.5*PTS"}, {"-filter:v", "setpts=0.5*PTS"}},
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpeedFilterWithoutSound(c.withSound), c.withoutSound);
}

TEST(SpeedFilterArgs, CroppedToEvenCropsThePictureChainFirst)
{
    // The crop is put right after the input label, ahead of setpts; the sound chain, the labels
    // and the maps stay as they were.
    EXPECT_EQ(SpeedFilterCroppedToEven({"-filter_complex", "[0:v]setpts=0.5*PTS[v];[0:a]atempo=2.0[a]",
                                        "-map", "[v]", "-map", "[a]"}),
              QStringList({"-filter_complex",
                           "[0:v]crop=trunc(iw/2)*2:trunc(ih/2)*2,setpts=0.5*PTS[v];[0:a]atempo=2.0[a]",
                           "-map", "[v]", "-map", "[a]"}));
}

// Every frame is shown for its changed time: slowed to 1.5 times, 25 frames per second are written
// at 25/1.5.
TEST(SpeedFilterArgs, ThePictureIsWrittenAtItsChangedRate)
{
    // The divisor is the factor from setpts: at 1.5 a source of 25 frames per second is written at
    // about 16.67, so slowing down repeats no frames.
    EXPECT_EQ(SpeedFilterAtChangedRate({"-filter_complex", "[0:v]setpts=1.5*PTS[v];[0:a]atempo=0.667[a]", "-map",
                                        "[v]", "-map", "[a]"}),
              QStringList({"-filter_complex", "[0:v]setpts=1.5*PTS,fps=source_fps/1.5[v];[0:a]atempo=0.667[a]",
                           "-map", "[v]", "-map", "[a]"}));
    // Also works where no sound chain follows. A factor below 1 raises the rate: 25 / 0.975 is
    // about 25.64.
    EXPECT_EQ(SpeedFilterAtChangedRate({"-filter_complex", "[0:v]setpts=0.975*PTS[v]", "-map", "[v]"}),
              QStringList({"-filter_complex", "[0:v]setpts=0.975*PTS,fps=source_fps/0.975[v]", "-map", "[v]"}));
}

TEST(SpeedFilterArgs, TheSoundIsBroughtOntoThePicturesClockBeforeTheTempoChange)
{
    // The resampler has to come before atempo: first_pts=0 fills or trims the start of the sound
    // at the source's own speed, and the tempo change then scales that offset along with the rest.
    EXPECT_EQ(SpeedFilterSoundFromPictureStart({"-filter_complex", "[0:v]setpts=2*PTS[v];[0:a]atempo=0.5[a]",
                                                "-map", "[v]", "-map", "[a]"}),
              QStringList({"-filter_complex",
                           "[0:v]setpts=2*PTS[v];[0:a]aresample=async=1:first_pts=0,atempo=0.5[a]", "-map",
                           "[v]", "-map", "[a]"}));
    // A plain picture filter has no sound chain to change and is returned as it is.
    EXPECT_EQ(SpeedFilterSoundFromPictureStart({"-filter:v", "setpts=0.5*PTS"}),
              QStringList({"-filter:v", "setpts=0.5*PTS"}));
}

TEST(PlainRowTexts, VerdictAndProgressTexts)
{
    // Sizes are bytes divided by 1048576, to three decimals at most: 50000 gives 0.048. The time
    // is hours, minutes and seconds.
    EXPECT_EQ(FailedText(50000, 3), QStringLiteral("失败!0.048；0:00:03"));
    // 3145728 bytes are exactly 3, written without decimals; 62 seconds become 0:01:02. The last
    // argument just decides whether "Mb" follows the size.
    EXPECT_EQ(AcceptedText(3145728, 62, false), QStringLiteral("Ok!3；0:01:02"));
    EXPECT_EQ(AcceptedText(3145728, 62, true), QStringLiteral("Ok!3Mb；0:01:02"));
    EXPECT_EQ(ProgressCellText(EditingTexts(), 548405, 5), QStringLiteral("视频编辑中...0.523Mb；耗时：0:00:05"));
    // Zero bytes, as before the tool has written anything, still show as "0Mb".
    EXPECT_EQ(ProgressPanelText(SpeedChangeTexts(), 0, 2, 3), QStringLiteral("状态：视频变速中...0Mb之2/3"));
}

} // namespace
} // namespace vantrel
