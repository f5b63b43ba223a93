// The option boxes driven through the scenario driver: each scenario starts as the editor does,
// in edit mode, and prints what its get commands read, with every message box and beep.

#include "support/media_fixtures.h"
#include "support/qt_printers.h"
#include "support/scenario.h"
#include "support/scenario_lines.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::ScenarioResult;

// Runs lists of bar-separated commands against the editor and compares the lines they print with
// the expected ones. A test hands a Scenario to Check, which calls Run, compares the output and
// then counts the file pickers separately. Each run starts with fresh form state, but the folders
// under dir last for the whole test, so a tool or picture left by one Check is seen by the next.
// Tests with several Check calls depend on that order.
QStringList Lines(std::initializer_list<QString> lines) { return test::BarLines(lines); }

struct Scenario {
    const char* title;
    QStringList commands;
    // In printing order, beeps and messages included. A control reads as value, name, content,
    // enabled, visible; a state field such as EditOptionCount has its content alone.
    QStringList expected;
    int pickers; // open-file dialogs asked for
};

class OptionBoxes : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }

    ScenarioResult Run(const QStringList& commands)
    {
        // mkpath also succeeds on an existing folder, so a later run in the same test keeps the
        // files already there.
        QDir().mkpath(Path("program"));
        QDir().mkpath(Path("data"));
        return test::RunInEditMode(commands, {Path("program"), Path("data"), Path("scratch")});
    }

    void Check(const Scenario& s)
    {
        SCOPED_TRACE(s.title);
        const ScenarioResult result = Run(s.commands);
        test::ExpectPrinted(result, s.expected, {"openfile"});
        // Picker lines are left out of the comparison above, so a picker too many or too few shows
        // up only here.
        EXPECT_EQ(test::LinesOf(result, "openfile").size(), s.pickers);
    }

    QString MakePicture(const QString& name)
    {
        // The watermark test expects this same 40x30 size of the scaled copy in the data folder.
        QImage picture(40, 30, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        picture.save(Path(name));
        return Path(name);
    }

    // A stand-in of JpgToAvi.exe that notes every start in the program folder.
    void InstallFrameTool(bool runnable)
    {
        // QFile creates no folders, so a Run must have made the program folder first. WriteOnly
        // truncates, so a second install replaces the script.
        QFile tool(Path("program/JpgToAvi"));
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        // The path is taken from $0, so starts.txt lands beside the script whatever the working
        // directory. Each start appends one line.
        tool.write("#!/bin/sh\necho started >> \"$(dirname \"$0\")/starts.txt\"\n");
        tool.close();
        // Without the execute bit the tool exists but cannot be started, which is a different case
        // from a missing tool.
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (runnable)
            permissions |= QFile::ExeOwner;
        tool.setPermissions(permissions);
    }

    // The stand-in runs detached: wait a moment for the expected number of starts to show.
    int FrameToolStarts(int expected) const
    {
        int starts = 0;
        // Polls for up to 100 times 20 ms, about two seconds. With 0 expected the early exit never
        // applies, so the whole wait passes before the absence of starts is reported.
        for (int i = 0; i < 100; ++i) {
            QFile file(Path("program/starts.txt"));
            // A file that cannot be opened, as before the first start, counts as no starts.
            starts = file.open(QIODevice::ReadOnly) ? static_cast<int>(file.readAll().count('\n')) : 0;
            if (starts >= expected && expected > 0)
                break;
            QThread::msleep(20);
        }
        return starts;
    }

    QTemporaryDir dir;
};

// Ticking rotation or the text box switches frame mode on once EditOptionCount reaches two;
// ticking compression raises the count without doing so. In the first scenario rotation gives 1
// and compression 2 with ChFrames still 0. Rotation off and on again goes 1, 2, and only then does
// ChFrames become 1. The scenarios untick ChFrames first so that the rule's effect can be seen.
TEST_F(OptionBoxes, FrameModeRuleAndTheCount)
{
    // In the speed scenario the two factors are reciprocal: timestamps times 0.975 shorten the
    // picture, and 1 / 0.975 is about 1.026 for the sound tempo, so both end together. Unticking
    // sets the field to 0 and empties the arguments, yet leaves the field enabled.
    const Scenario scenarios[] = {
        {"rotation alone, then compression (which does not apply the rule), then rotation again",
         Lines({"set|ChFrames|0", "set|ChRotate|1", "get|EditOptionCount", "get|ChFrames",
                "set|ChComp|1", "get|EditOptionCount", "get|ChFrames", "set|ChRotate|0",
                "get|EditOptionCount", "set|ChRotate|1", "get|EditOptionCount", "get|ChFrames",
                "get|CmbRotate"}),
         Lines({"value|EditOptionCount|1", "value|ChFrames|0|enabled|visible",
                "value|EditOptionCount|2", "value|ChFrames|0|enabled|visible",
                "value|EditOptionCount|1", "value|EditOptionCount|2",
                "value|ChFrames|1|enabled|visible", "value|CmbRotate|4|enabled|visible"}),
         0},
        {"text watermark and time cut: the text box applies the rule once two are ticked",
         Lines({"set|ChFrames|0", "set|ChCutTime|1", "set|ChAddTxt|1", "get|EditOptionCount",
                "get|ChFrames", "get|CmbPosSY", "get|CmbFontColor", "get|Frame3", "get|ChB",
                "get|THead", "get|ChPrecise"}),
         Lines({"value|EditOptionCount|2", "value|ChFrames|1|enabled|visible",
                "value|CmbPosSY|4|enabled|visible", "value|CmbFontColor|0|enabled|visible",
                "value|Frame3|*|enabled|visible", "value|ChB|0|enabled|visible",
                "value|THead|1|enabled|visible", "value|ChPrecise|1|enabled|visible"}),
         0},
        {"frame mode cannot be switched off while the series box is ticked",
         Lines({"set|OptGen|1", "set|ChSerial|1", "get|TMaxS", "set|ChFrames|0", "get|ChFrames",
                "get|ChHead", "set|ChSerial|0", "get|ChHead"}),
         Lines({"value|TMaxS|5|enabled|visible", "value|ChFrames|1|enabled|visible",
                "value|ChHead|0|disabled|visible", "value|ChHead|0|enabled|visible"}),
         0},
        {"speed box sets the speed value and clears the filter when unticked",
         Lines({"set|ChSpeed|1", "get|TRateV", "get|SpeedFilterArgs", "set|ChSpeed|0",
                "get|TRateV", "get|SpeedFilterArgs"}),
         Lines({"value|TRateV|10|enabled|visible",
                "value|SpeedFilterArgs|-filter_complex|[0:v]setpts=0.975*PTS[v];[0:a]atempo=1.026[a]|-map|[v]|-map|[a]",
                "value|TRateV|0|enabled|visible", "value|SpeedFilterArgs"}),
         0},
        {"percent box switches the unit and normalises the cut",
         Lines({"set|ChCutTime|1", "set|ChPercent|1", "get|LHead", "get|THead", "set|ChPercent|0",
                "get|LEnd"}),
         Lines({"value|LHead|%|enabled|visible", "value|THead|1|enabled|visible",
                "value|LEnd|秒|enabled|visible"}),
         0},
    };
    for (const Scenario& s : scenarios)
        Check(s);
}

// A picker opens only when no usable file is known yet: the background box is ticked twice in the
// first scenario but asks once. Cancelling takes the tick back and leaves the option count and
// frame mode as they were. An accepted intro forces ChFrames on and disables it; unticking the
// intro enables it again but does not restore the earlier 0.
TEST_F(OptionBoxes, AskingForMissingFiles)
{
    const QString picture = MakePicture("back.png");
    const QString intro = Path("intro.mp4");
    ASSERT_TRUE(MakeClip(intro));
    // A files command supplies the answer to a later picker. Scenarios without one see their
    // picker cancelled.
    const QString chooseBack = "files|" + picture;
    const QString chooseIntro = "files|" + intro;
    // The picture pickers beep when cancelled.
    const Scenario scenarios[] = {
        {"a background picture that exists opens no picker on the next tick",
         Lines({chooseBack, "set|ChAddBack|1", "set|ChAddBack|0",
                "set|ChAddBack|1", "get|ChAddBack", "get|EditOptionCount", "get|ChBlur",
                "get|ChBlank", "get|LBack"}),
         Lines({"value|ChAddBack|1|enabled|visible", "value|EditOptionCount|1",
                "value|ChBlur|1|enabled|visible", "value|ChBlank|0|enabled|visible",
                QString("value|LBack|" + picture + "|enabled|visible")}),
         1},
        {"a cancelled picker leaves the background off and the count as before",
         Lines({"set|ChRotate|1", "set|ChAddBack|1", "get|ChAddBack", "get|EditOptionCount",
                "get|ChBlur", "get|LBack"}),
         Lines({"beep", "value|ChAddBack|0|enabled|visible", "value|EditOptionCount|1",
                "value|ChBlur|0|disabled|visible",
                "value|LBack|背景图(未指定，双击指定背景图)|disabled|visible"}),
         1},
        {"an intro clip keeps frame mode on and locked until it is unticked",
         Lines({"set|ChSHOp|1", "set|ChFrames|0", chooseIntro,
                "set|ChHead|1", "get|ChFrames", "set|ChHead|0", "get|ChFrames"}),
         Lines({"value|ChFrames|1|disabled|visible", "value|ChFrames|1|enabled|visible"}),
         1},
        {"a cancelled intro picker unticks the intro box",
         Lines({"set|ChSHOp|1", "set|ChFrames|0", "set|ChHead|1", "get|ChHead", "get|ChFrames"}),
         Lines({"value|ChHead|0|enabled|visible", "value|ChFrames|0|enabled|visible"}), 1},
    };
    for (const Scenario& s : scenarios)
        Check(s);
}

// The three stages build on one program folder and must run in this order: no tool, a tool that
// cannot be executed, a working tool.
TEST_F(OptionBoxes, AlternativeProcessingTestsItsTool)
{
    const char* missingTool =
        "message|critical|ok|本机缺失支持程序，功能禁用，请自行获取升级包或者最新版安装包以修复！";
    Check({"without the tool: one message, the box ends off and disabled",
           Lines({"set|ChBackup|1", "get|ChBackup", "get|ChNoComp"}),
           Lines({missingTool, "value|ChBackup|0|disabled|visible",
                  "value|ChNoComp|0|disabled|visible"}),
           0});

    InstallFrameTool(false);
    const char* noFramework =
        "message|critical|ok|本机缺失Microsoft Framework 3.5及以上版本环境，功能禁用，请自行下载安装之之后方能使用！";
    // Unlike the missing tool, a failed start leaves the box enabled, so it can be ticked again;
    // the second refusal in the same run is only a beep.
    Check({"a tool that does not start is refused once with a message, then with a beep",
           Lines({"set|ChBackup|1", "get|ChBackup", "set|ChBackup|1", "get|ChBackup"}),
           Lines({noFramework, "value|ChBackup|0|enabled|visible", "beep",
                  "value|ChBackup|0|enabled|visible"}),
           0});
    // Takes the full two-second wait, since a detached start could be noted late.
    EXPECT_EQ(FrameToolStarts(0), 0);

    InstallFrameTool(true);
    // Ticking ChNoComp clears ChComp and switches the codec to mpeg4; unticking it brings back
    // libx264.
    Check({"a tool that starts leaves the box ticked, and the fast mode follows it",
           Lines({"set|ChBackup|1", "get|ChBackup", "get|ChNoComp", "set|ChComp|1",
                  "set|ChNoComp|1", "get|VideoCodecArgs", "get|ChComp", "set|ChNoComp|0",
                  "get|VideoCodecArgs", "set|ChBackup|0", "set|ChBackup|1", "get|ChBackup"}),
           Lines({"value|ChBackup|1|enabled|visible", "value|ChNoComp|0|enabled|visible",
                  "value|VideoCodecArgs| -vcodec mpeg4 ", "value|ChComp|0|enabled|visible",
                  "value|VideoCodecArgs| -vcodec libx264 ", "value|ChBackup|1|enabled|visible"}),
           0});
    // ChBackup was ticked twice in that run, and each tick starts the tool anew.
    EXPECT_EQ(FrameToolStarts(2), 2);
}

TEST_F(OptionBoxes, WatermarkScalingIsTestedOnTheFirstClickOnly)
{
    const QString png = MakePicture("logo.png");
    const QString setLogo = "set|LSYPic|" + png;
    // LSYPic is set directly, so no picker opens. The overlay expression puts the picture 10
    // pixels from the right and top edges: a 40 wide logo on a 320 wide video starts at x = 320 -
    // 40 - 10 = 270.
    Check({"the first tick with a PNG chosen scales it into the data folder",
           Lines({setLogo, "set|ChAddTokens|1", "get|ChZoom", "get|CmbSYPic",
                  "get|OverlayPosition", "get|EditOptionCount"}),
           Lines({"value|ChZoom|1|enabled|visible", "value|CmbSYPic|0|enabled|visible",
                  "value|OverlayPosition|main_w-overlay_w-10:10", "value|EditOptionCount|1"}),
           0});
    EXPECT_EQ(QImage(Path("data/png.png")).size(), QSize(40, 30));

    // Both runs share the data folder; a copy left from the first would make the final check fail.
    QFile::remove(Path("data/png.png"));
    // The first tick opens a picker that is cancelled, hence the beep, and this already spends the
    // one scaling test. Neither the later tick with a logo set nor switching ChZoom off and on
    // writes png.png, though the watermark itself is accepted and counted.
    Check({"a first tick with no picture chosen uses the test up",
           Lines({"set|ChAddTokens|1", setLogo, "set|ChAddTokens|1",
                  "set|ChZoom|0", "set|ChZoom|1", "get|ChAddTokens", "get|EditOptionCount"}),
           Lines({"beep", "value|ChAddTokens|1|enabled|visible", "value|EditOptionCount|1"}), 1});
    EXPECT_FALSE(QFile::exists(Path("data/png.png")));
}

} // namespace
} // namespace vantrel
