// The speed preview on a live window: the exact command with a recording stand-in of the media
// tool, a real ten-second preview made by FFmpeg and judged by probing it, and the hand-over to
// the desktop's player (a stand-in xdg-open on PATH that notes what it was asked to open).

#include "support/scripted_dialogs.h"
#include "support/media_fixtures.h"
#include "support/qt_printers.h"
#include "support/recording_opener.h"
#include "support/recording_tool.h"
#include "window/controls/own_state.h"
#include "window/form1.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace vantrel {
namespace {

class SpeedPreview : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* folder : {"program", "data", "bin"})
            QDir().mkpath(Path(folder));
        opener = std::make_unique<test::RecordingOpener>(Path("bin"));
        ASSERT_TRUE(opener->Installed());
    }

    void TearDown() override
    {
        form.reset();
        opener.reset();
    }

    QString Path(const QString& name) const { return dir.filePath(name); }
    QString Preview() const { return Path("data/ChangeAVRate.mp4"); }

    Form1& MakeForm(const QString& programDir)
    {
        form = std::make_unique<Form1>(FormFolders{programDir, Path("data") + "/", Path("data") + "/"});
        return *form;
    }

    // What the stand-in xdg-open was asked to open.
    QStringList Opened(int expectedCount) const { return opener->Calls(expectedCount, 3000); }

    QTemporaryDir dir;
    std::unique_ptr<test::RecordingOpener> opener;
    ScopedScriptedDialogs scripted;
    std::unique_ptr<Form1> form;
};

TEST_F(SpeedPreview, WithoutListedFilesOnlyBeeps)
{
    ASSERT_TRUE(InstallRecordingTool(Path("program"), Path("record.txt"), "1000"));
    Form1& window = MakeForm(Path("program") + "/");
    window.ui.CmdPreRate->Press();
    EXPECT_EQ(scripted.dialogs.beeps, 1);
    EXPECT_TRUE(scripted.dialogs.messages.isEmpty());
    EXPECT_TRUE(RecordedCalls(Path("record.txt")).isEmpty());
    EXPECT_TRUE(window.isEnabled());
}

TEST_F(SpeedPreview, RunsTheFirstListedFileAtTheCurrentSpeed)
{
    // The runs' copy of the tool in the data folder is preferred to the program folder's.
    struct ToolPlace {
        const char* title;
        bool copyInDataFolder;
    };
    for (const ToolPlace place : {ToolPlace{"tool in the program folder", false},
                                  ToolPlace{"copy in the data folder", true}}) {
        SCOPED_TRACE(place.title);
        QFile::remove(Path("record.txt"));
        opener->Forget();
        ASSERT_TRUE(InstallRecordingTool(Path("program"), Path("unused.txt"), "1000"));
        if (place.copyInDataFolder)
            ASSERT_TRUE(InstallRecordingTool(Path("data"), Path("record.txt"), "1000"));
        else
            ASSERT_TRUE(InstallRecordingTool(Path("program"), Path("record.txt"), "1000"));

        Form1& window = MakeForm(Path("program") + "/");
        const QString first = QString::fromUtf8("/videos/my clip's \"今天\".mp4");
        window.ui.List2->AddItem(first);
        window.ui.List2->AddItem("/videos/second.mp4");
        window.ui.List2->SetListIndex(1);
        window.ui.TRateV->SetText("240");
        window.ui.CmdPreRate->Press();

        const QList<QStringList> calls = RecordedCalls(Path("record.txt"));
        ASSERT_EQ(calls.size(), 1);
        // The listed file cannot be read, so it has no sound track to change; its frames are
        // written at their changed rate, as the speed pass writes them.
        const QStringList expected{"-ss", "0", "-t", "10", "-i", first, "-filter_complex",
                                   "[0:v]setpts=0.45*PTS,fps=source_fps/0.45[v]", "-map", "[v]", "-y", "-q:v", "0",
                                   "-q:a", "0", Preview()};
        EXPECT_EQ(calls.first(), expected);
        EXPECT_EQ(Opened(1), QStringList{Preview()});
        EXPECT_TRUE(window.isEnabled());
        EXPECT_TRUE(IsOwnEnabled(window.ui.CmdPreRate));
        EXPECT_TRUE(scripted.dialogs.messages.isEmpty());
        QFile::remove(Path("data/DuzEdeda"));
    }
}

TEST_F(SpeedPreview, AFailedPreviewNeverShowsThePreviousOne)
{
    ASSERT_TRUE(InstallRecordingTool(Path("program"), Path("record.txt"), ""));
    QFile old(Preview());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous preview");
    old.close();

    Form1& window = MakeForm(Path("program") + "/");
    window.ui.List2->AddItem("/videos/a.mp4");
    window.ui.CmdPreRate->Press();

    EXPECT_EQ(RecordedCalls(Path("record.txt")).size(), 1);
    EXPECT_FALSE(QFile::exists(Preview()));
    ASSERT_EQ(scripted.dialogs.messages.size(), 1);
    EXPECT_EQ(scripted.dialogs.messages.first().text, QStringLiteral("预览文件生成失败！"));
    EXPECT_TRUE(Opened(0).isEmpty());
    EXPECT_TRUE(window.isEnabled());
}

TEST_F(SpeedPreview, RealToolMakesAPreviewAtDoubleSpeedWithOrWithoutSound)
{
    for (const bool audio : {true, false}) {
        SCOPED_TRACE(audio ? "with sound" : "without sound");
        const QString source = Path(audio ? "source clip 源.mp4" : "silent.mp4");
        ClipSpec spec;
        spec.seconds = 3;
        spec.audio = audio;
        ASSERT_TRUE(MakeClip(source, spec));
        QFile::remove(Preview());
        opener->Forget();

        Form1& window = MakeForm(QStringLiteral(VANTREL_TEST_PROGRAM_DIR) + "/");
        window.ui.List2->AddItem(source);
        window.ui.TRateV->SetText("200");
        window.ui.CmdPreRate->Press();

        const ProbedMedia preview = ProbeMedia(Preview());
        ASSERT_TRUE(preview.ok);
        EXPECT_NEAR(preview.duration, 1.5, 0.15);
        EXPECT_TRUE(preview.hasVideo());
        EXPECT_EQ(preview.hasAudio(), audio);
        EXPECT_EQ(Opened(1), QStringList{Preview()});
    }
}

} // namespace
} // namespace vantrel
