// The window's start-up and closing: the start values after start-up, the second-instance
// question, the closing question and its sequence, the ends from outside (signals, quitting),
// the data folder, the scratch drive and the font lists. Outside processes and the editor's own
// end go through a recording lifecycle.

#include "platform/environment.h"
#include "platform/event_pump.h"
#include "support/scripted_dialogs.h"
#include "services/font_family.h"
#include "support/qt_printers.h"
#include "support/recording_lifecycle.h"
#include "support/scoped_variable.h"
#include "support/scenario.h"
#include "window/controls/own_state.h"
#include "window/form1.h"
#include "window/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>

namespace vantrel {
namespace {

using test::ScopedLifecycle;

// A window installed in a folder named VidEd, with the program-data folder and scratch root in
// the test's temporary folder; the data folder is left to start-up.
class Startup : public ::testing::Test {
protected:
    // The data folder, the second of the window's three folders, is left empty, so Start has to
    // work it out from the programdata variable and the program folder's name. ScratchRoot can be
    // called here because it reads only dir, which is already constructed.
    Startup()
        : programData("programdata", dir.filePath(QStringLiteral("ProgramData")).toLocal8Bit()),
          form({dir.filePath(QStringLiteral("VidEd")) + u'/', QString(), ScratchRoot()})
    {
    }

    // Folders are handed to the window with a closing slash, and the tests compare them as plain
    // strings, so the slash has to match too.
    QString ScratchRoot() const { return dir.filePath(QStringLiteral("scratch")) + u'/'; }
    // The last part of the path is the program folder's own name: a program in VidEd gets
    // ProgramData/VidEd/.
    QString ExpectedDataDir() const { return dir.filePath(QStringLiteral("ProgramData/VidEd/")); }

    // The order of these members matters. They are built from top to bottom, so dir exists before
    // programData and form take paths from it. They are destroyed in reverse, so the window goes
    // first, while the scripted dialogs and the recording lifecycle still exist, and the temporary
    // folder goes last.
    QTemporaryDir dir;
    test::ScopedVariable programData;
    ScopedScriptedDialogs scripted;
    ScopedLifecycle recorded;
    Form1 form;
};

TEST_F(Startup, SetsTheStartValuesThroughTheControls)
{
    form.Start();
    const Form1Controls& ui = form.ui;
    const FormState& state = form.state;

    EXPECT_EQ(state.AppDataDir, ExpectedDataDir());
    EXPECT_TRUE(QFileInfo(ExpectedDataDir()).isDir());
    EXPECT_EQ(ui.LOutDir->Caption(), state.AppDataDir);
    EXPECT_EQ(state.ScratchDriveRoot, ScratchRoot()); // given folders come first
    EXPECT_TRUE(state.HasProgramData);
    EXPECT_EQ(state.VideoCodecArgs, QStringLiteral(" -vcodec libx264 "));
    EXPECT_EQ(state.OverlayPosition, QStringLiteral("main_w-overlay_w-10:10"));
    EXPECT_EQ(state.VideoFilterPatterns,
              QStringLiteral("*.mpeg;*.wmv;*.divx;*.dat;*.mpx;*.asf;*.avi;*.mov;*.mpg;*.rm;*.rmvb;"
                             "*.mp4;*.mkv;*.ogg;*.vob;*.mka;*.mks;*.ogm;*.mpgv;*.mpv;*.m1v;*.m2v;"
                             "*.qt;*.ra;*.ifo;*.dts;*.ape;*.mac;*.au;*.iff;*.svx8;*.sv16;*.paf;"
                             "*.sd2;*.irca;*.w64;*.mat;*.pvf;*.xi;*.sds;*.avr;*.flv|"
                             "其他文件(慎用，可能出错或无结果)|*.*"));

    EXPECT_TRUE(ui.OptEdit->Value());
    EXPECT_EQ(ui.ChFrames->Value(), 1);
    EXPECT_EQ(ui.ChClip->Value(), 1); // frame mode's handler ran
    EXPECT_EQ(ui.CmbRotate->Text(), QStringLiteral("Hflip-水平左右翻转"));
    EXPECT_EQ(ui.TW->Text(), QStringLiteral("1280"));
    EXPECT_EQ(ui.TH->Text(), QStringLiteral("720"));
    for (const ComboBox* list : {ui.CmbName, ui.CmbFontColor, ui.CmbPads, ui.CmbColor,
                                 ui.CmbSYPic, ui.CmbPosSY, ui.CmbSize})
        EXPECT_EQ(list->ListIndex(), 0) << list->objectName().toStdString();
    EXPECT_EQ(ui.CmbColorValue->ListIndex(), 0);
    // The element type is written out because a braced list holding different pointer types gives
    // the loop nothing to deduce a common type from.
    for (const QWidget* control : std::initializer_list<const QWidget*>{ui.ChBat, ui.TNewMax,
                                                                        ui.UpDown3})
        EXPECT_TRUE(IsOwnEnabled(control)) << control->objectName().toStdString();
    // The length is 20 pixels expressed in twips: at 15 twips to a pixel, X2 lies 300 to the right
    // of X1.
    EXPECT_EQ(ui.Line1->X2(), ui.Line1->X1() + qRound(20 * TwipsPerPixel()));

    const QStringList titles = {u"文件名"_qs, u"类型"_qs, u"路径"_qs, u"宽"_qs, u"高"_qs,
                                u"时长"_qs, u"比特"_qs, u"状态"_qs};
    const int twips[] = {3200, 500, 1600, 500, 500, 1000, 600, 3900};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(ui.MSF->TextMatrix(0, c), titles.at(c));
        // The tolerance is one pixel in twips, which leaves room for widths held in whole pixels.
        // At 15 twips to a pixel, 500 twips are 33.3 pixels, and 33 pixels read back as 495.
        EXPECT_NEAR(ui.MSF->ColWidth(c), twips[c], TwipsPerPixel());
    }

    EXPECT_EQ(ui.CmbFont->Text(), QStringLiteral("微软雅黑"));
    EXPECT_EQ(ui.CmbFontFile->Text(), QStringLiteral("/Windows/Fonts/msyh.ttc"));

    // The whole list is compared, so an extra call, a missing one or a changed order fails. The
    // outer parentheses keep the commas of the braced list from splitting the macro's arguments.
    EXPECT_EQ(recorded.lifecycle.calls,
              (QStringList{u"find other instance"_qs, u"kill DuzEdeda.exe"_qs,
                           u"image library up"_qs, u"kill ZevraJpgToAviCom.exe"_qs,
                           u"kill Rolvane.exe"_qs}));
    EXPECT_TRUE(scripted.dialogs.messages.isEmpty());
    EXPECT_EQ(scripted.dialogs.beeps, 0);
}

TEST_F(Startup, FontListsPairEveryNameWithItsFile)
{
    form.Start();
    const Form1Controls& ui = form.ui;
    const QList<FontEntry> fixed = FixedFontEntries();
    // The number is fixed here so that adding or removing a fixed entry is noticed: the scenario
    // test at the end of these tests relies on a position in this list.
    ASSERT_EQ(fixed.size(), 20);
    // A name and its file are paired only by having the same index, so lists of different lengths
    // would already break the pairing.
    ASSERT_EQ(ui.CmbFont->ListCount(), ui.CmbFontFile->ListCount());
    // More than 20 entries means that the branch for installed fonts below runs at least once.
    ASSERT_GT(ui.CmbFont->ListCount(), 20); // the test machine has installed fonts
    QStringList installed;
    for (int i = 0; i < ui.CmbFont->ListCount(); ++i) {
        SCOPED_TRACE(ui.CmbFont->List(i).toStdString());
        // Only the name list is set. The next check shows that the file list's selection follows
        // it.
        ui.CmbFont->SetListIndex(i);
        EXPECT_EQ(ui.CmbFontFile->ListIndex(), i);
        // The fixed entries take indexes 0 to 19 in their own order, and installed fonts follow
        // from 20. Fixed entries are compared as text only, so their files need not exist on the
        // test machine, while an installed font's file must yield a family name.
        if (i < fixed.size()) {
            EXPECT_EQ(ui.CmbFont->List(i), fixed.at(i).name);
            EXPECT_EQ(ui.CmbFontFile->List(i), fixed.at(i).file);
        } else {
            EXPECT_FALSE(GetFontFamilyName(ui.CmbFontFile->List(i)).isEmpty());
            installed << ui.CmbFont->List(i);
        }
    }
    // This also guards the check after it: with an empty list, the absence of the collection font
    // would prove nothing.
    EXPECT_TRUE(installed.contains(QStringLiteral("DejaVu Sans")));
    // A font that comes only in a collection file is not offered.
    EXPECT_FALSE(installed.contains(QStringLiteral("WenQuanYi Micro Hei")));
}

TEST(StartupFonts, InstalledFontsNeedAFileWithAFamily)
{
    // Three of the four names drop out, each for its own reason: a leading @, no such family, and
    // a family found only in a collection file. The plain DejaVu Sans comes last, so the function
    // must pass over the others and not stop at the first one it rejects.
    const QList<FontEntry> entries = InstalledFontEntries(
        {u"@DejaVu Sans"_qs, u"No Such Family Qz"_qs, u"WenQuanYi Micro Hei"_qs,
         u"DejaVu Sans"_qs});
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.at(0).name, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(GetFontFamilyName(entries.at(0).file), QStringLiteral("DejaVu Sans"));
    // A file that cannot be read gives an empty name, which is the same result callers test for
    // with isEmpty.
    EXPECT_EQ(GetFontFamilyName(QStringLiteral("/no/such/font.ttf")), QString());
}

TEST_F(Startup, AGivenDataFolderComesFirst)
{
    const QString given = dir.filePath(QStringLiteral("given")) + u'/';
    // This is a second window beside the fixture's own, which stays unstarted in this test. The
    // programdata variable is still set, so a start-up that ignored the given folder would create
    // the expected one, and the last check would fail.
    Form1 window({dir.filePath(QStringLiteral("VidEd")) + u'/', given, ScratchRoot()});
    window.Start();
    EXPECT_EQ(window.state.AppDataDir, given);
    EXPECT_EQ(window.ui.LOutDir->Caption(), given);
    EXPECT_FALSE(QFileInfo::exists(ExpectedDataDir()));
}

// A data folder that cannot hold the work-file journal (here a file stands where it should be):
// start-up says that a killed editor's work files will not be removed, and goes on.
TEST_F(Startup, ADataFolderWithoutAJournalIsNamedInTheStatusBar)
{
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The path runs through a regular file, so no folder can be created at it, whatever rights the
    // test runs with.
    const QString data = dir.filePath(QStringLiteral("blocker/data")) + u'/';
    Form1 window({dir.filePath(QStringLiteral("VidEd")) + u'/', data, ScratchRoot()});
    window.Start();
    EXPECT_EQ(window.ui.Stb->PanelText(kStatusPanel), QString::fromUtf16(kNoWorkFileJournalText) + data);
    // The fixture's window is the counterpart: its panel has the neutral text before start-up and
    // must keep it after a start with a usable data folder.
    EXPECT_EQ(form.ui.Stb->PanelText(kStatusPanel), QStringLiteral("状态："));
    form.Start();
    EXPECT_EQ(form.ui.Stb->PanelText(kStatusPanel), QStringLiteral("状态："));
}

TEST(StartupFolders, DataFolderBelowProgramDataOrTheProgramFolder)
{
    QTemporaryDir dir;
    const QString programData = dir.filePath(QStringLiteral("data"));
    struct Case {
        QString programDir;
        QString programData;
        QString expected;
    };
    // Both folders are tried with and without a closing slash, and the result has exactly one
    // slash at each join and one at the end. Without a program-data folder, the program folder
    // itself is the answer.
    const Case cases[] = {
        {u"/opt/VidEd/"_qs, programData, programData + u"/VidEd/"_qs},
        {u"/opt/VidEd"_qs, programData + u'/', programData + u"/VidEd/"_qs},
        {u"/opt/VidEd/"_qs, QString(), u"/opt/VidEd/"_qs},
        {u"/opt/VidEd"_qs, QString(), u"/opt/VidEd/"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.programDir + u" | "_qs + c.programData).toStdString());
        EXPECT_EQ(DataFolderFor(c.programDir, c.programData), c.expected);
    }
    // Nothing else in this test creates the folder, so DataFolderFor does more than build a path:
    // it also makes the folder.
    EXPECT_TRUE(QFileInfo(programData + u"/VidEd"_qs).isDir());
}

TEST(StartupFolders, ScratchDriveIsTheOneWithTheMostSpace)
{
    // The LL suffix makes the products 64-bit; 50 * kGb is 53,687,091,200, far beyond a 32-bit
    // int.
    constexpr std::int64_t kGb = 1024LL * 1024 * 1024;
    const ReadyDrive c{u"/"_qs, u"/"_qs, 10 * kGb};
    const ReadyDrive d{u"/mnt/d"_qs, u"/mnt/d/"_qs, 50 * kGb};
    const ReadyDrive sameAsC{u"/mnt/e"_qs, u"/mnt/e/"_qs, 10 * kGb};
    const ReadyDrive full{u"/mnt/f"_qs, u"/mnt/f/"_qs, 0};
    struct Case {
        QList<ReadyDrive> drives;
        QString root;
    };
    // The larger drive wins although it comes second. Of two drives with equal space the first is
    // kept, so "/" stays ahead of /mnt/e/. A drive with no space is not chosen even when it is the
    // only one, and no drives give an empty root.
    const Case cases[] = {
        {{c, d}, u"/mnt/d/"_qs},
        {{c, sameAsC}, u"/"_qs},
        {{full}, QString()},
        {{}, QString()},
    };
    for (const Case& k : cases)
        EXPECT_EQ(LargestDriveRoot(k.drives), k.root);
}

TEST_F(Startup, ASecondInstanceAsksAndEndsWithoutStartingUp)
{
    struct Case {
        MessageAnswer answer;
        QStringList calls;
    };
    // The answer decides only the other instance's fate: Ok ends it first, Cancel leaves it
    // running. This editor ends in both cases.
    const Case cases[] = {
        {MessageAnswer::Ok,
         {u"find other instance"_qs, u"end instance 4242"_qs, u"end editor"_qs}},
        {MessageAnswer::Cancel, {u"find other instance"_qs, u"end editor"_qs}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh window, so the checks for untouched start values at the end of
        // the loop are not affected by the case before.
        Form1 window({dir.filePath(QStringLiteral("VidEd")) + u'/', QString(), ScratchRoot()});
        recorded.lifecycle.calls.clear();
        // This is the instance the lifecycle reports as found; the same number must come back in
        // the "end instance" call.
        recorded.lifecycle.otherInstance = 4242;
        scripted.dialogs.messages.clear();
        // The answer has to be queued before Start, because the question is asked during that
        // call.
        scripted.dialogs.messageAnswers.enqueue(c.answer);

        window.Start();
        EXPECT_EQ(recorded.lifecycle.calls, c.calls);
        ASSERT_EQ(scripted.dialogs.messages.size(), 1);
        const ShownMessage& shown = scripted.dialogs.messages.at(0);
        EXPECT_EQ(shown.text, u"禁止重复运行！\r\n要强制终止正在运行的程序吗？"_qs);
        EXPECT_EQ(shown.icon, MessageIcon::Critical);
        EXPECT_EQ(shown.buttons, MessageButtons::OkCancel);
        EXPECT_TRUE(window.state.AppDataDir.isEmpty()); // nothing else of start-up ran
        // A completed start-up sets ChFrames to 1, so a zero here shows that Start returned before
        // reaching the controls.
        EXPECT_FALSE(window.ui.ChFrames->Value());
    }
}

TEST_F(Startup, ClosingAsksAndCancelKeepsTheWindow)
{
    form.Start();
    form.show();
    // The calls recorded by start-up are dropped, so the empty list expected below speaks for the
    // closing alone.
    recorded.lifecycle.calls.clear();

    scripted.dialogs.messageAnswers.enqueue(MessageAnswer::Cancel);
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(recorded.lifecycle.calls.isEmpty());
    ASSERT_EQ(scripted.dialogs.messages.size(), 1);
    // This refers to an element inside the message list. It is read only before the second close,
    // which can add a message and move the list's elements.
    const ShownMessage& shown = scripted.dialogs.messages.at(0);
    EXPECT_EQ(shown.text, QStringLiteral("关闭程序？"));
    EXPECT_EQ(shown.icon, MessageIcon::Information);
    EXPECT_EQ(shown.buttons, MessageButtons::OkCancel);
    EXPECT_EQ(shown.defaultButton, 2); // Cancel

    EXPECT_FALSE(form.close()); // unanswered: the default button keeps the window too
    EXPECT_TRUE(form.isVisible());
}

TEST_F(Startup, ClosingWithOkRunsTheClosingSequence)
{
    form.Start();
    form.show();
    recorded.lifecycle.calls.clear();

    scripted.dialogs.messageAnswers.enqueue(MessageAnswer::Ok);
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    // The image library goes down before the helper programs are killed, and ending the editor
    // comes last, since nothing could run after it.
    EXPECT_EQ(recorded.lifecycle.calls,
              (QStringList{u"image library down"_qs, u"kill DuzEdeda.exe"_qs,
                           u"kill ZevraJpgToAviCom.exe"_qs, u"kill Rolvane.exe"_qs,
                           u"end editor"_qs}));
}

TEST_F(Startup, EndsFromOutsideRunTheClosingSequenceWithoutAsking)
{
    form.Start();
    // This has to come before the first raise: with their default handling these signals would end
    // the test process itself.
    AttachTermination(form);
    const QStringList closing{u"image library down"_qs, u"kill DuzEdeda.exe"_qs,
                              u"kill ZevraJpgToAviCom.exe"_qs, u"kill Rolvane.exe"_qs,
                              u"end editor"_qs};
    // One window serves all three signals. The editor's end is only recorded, so the sequence can
    // run again, and the list is cleared each time to compare a single run.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        recorded.lifecycle.calls.clear();
        ASSERT_EQ(::raise(signal), 0);
        QElapsedTimer waited;
        waited.start();
        // The closing work may arrive through the event loop, so events are pumped until as many
        // calls as expected are recorded. The limit of five seconds turns a missing call into a
        // failed comparison instead of a hang.
        while (recorded.lifecycle.calls.size() < closing.size() && waited.elapsed() < 5000)
            PumpEventsOnce();
        EXPECT_EQ(recorded.lifecycle.calls, closing) << signal;
    }
    recorded.lifecycle.calls.clear();
    // The quit is queued because a quit before exec has started its loop has no effect; the timer
    // fires once the loop runs. No pumping is needed afterwards: the sequence must be complete
    // when exec returns.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit); // as the session's end quits it
    QCoreApplication::exec();
    EXPECT_EQ(recorded.lifecycle.calls, closing);
    EXPECT_TRUE(scripted.dialogs.messages.isEmpty());
}

// The scenario driver starts the window up as the editor does, and closes it with the question.
TEST(StartupScenario, ScenariosSeeTheStartedWindow)
{
    using test::Cmd;
    // Commands run in order: the values are read while the window is still open, and each answer
    // is given before the close that uses it.
    const test::ScenarioResult result = test::RunScenario({
        Cmd({"get", "ChFrames"}),
        Cmd({"get", "CmbFont"}),
        Cmd({"get", "AppDataDir"}),
        Cmd({"answer", "cancel"}),
        Cmd({"close"}),
        Cmd({"answer", "ok"}),
        Cmd({"close"}),
    });
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_EQ(test::ValueOf(result, QStringLiteral("ChFrames")), QStringLiteral("1"));
    // The value is the list index, not the text. 14 is below 20, so it lies among the fixed
    // entries and does not depend on the installed fonts.
    EXPECT_EQ(test::ValueOf(result, QStringLiteral("CmbFont")), QStringLiteral("14")); // 微软雅黑
    EXPECT_TRUE(test::ValueOf(result, QStringLiteral("AppDataDir")).endsWith(u"/Vantrel/"_qs));
    // Two equal lines are expected, one for each close: the cancelled attempt does not stop the
    // question from being asked again.
    EXPECT_EQ(test::LinesOf(result, QStringLiteral("message")),
              QStringList(2, QStringLiteral("message\tinformation\tokcancel\t关闭程序？")));
    // The 0 belongs to the cancelled close and the 1 to the confirmed one.
    EXPECT_EQ(test::LinesOf(result, QStringLiteral("closed")),
              (QStringList{u"closed\t0"_qs, u"closed\t1"_qs}));
}

} // namespace
} // namespace vantrel
