/*
 * Drives the two ways of collecting video files into the window, the open dialog and the folder
 * scan, along with the folder pickers, the clearing of the list and the wheel on the grid. A test
 * queues the dialog answers first and then presses a button, whose handler runs to its end before
 * the press returns. Meanwhile a zero-interval timer can run test code whenever the handler
 * processes events, to watch progress, raise a stop or delete folders. Afterwards the grid MSF,
 * the path list List2, the messages and the status panels must tell the same story.
 */
#include "window/file_collection.h"

#include "support/scripted_dialogs.h"
#include "support/media_fixtures.h"
#include "window/collection_drawing.h"
#include "window/controls/own_state.h"
#include "window/form1.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QListWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {
namespace {

// Begins with bare patterns because the dialog handler puts the caption of the first filter entry
// in front of it. After that, captions and patterns alternate between the bars.
const QString kPatterns = QStringLiteral(
    "*.mpg;*.rm;*.rmvb;*.mp4;*.mkv;*.ogg;*.vob;*.mka;*.mks;*.ogm;*.mpgv;*.mpv;*.m1v;"
    "|其他文件(慎用，可能出错或无结果)|*.*");

// Separates the parts of an answer with several files: the folder comes first, then the bare
// names, as in "/dir", NUL, "a.mp4", NUL, "b.mp4". An answer with a single file is just its full
// path.
const QChar kNul(u'\0');

// Two real clips shared by the tests of this program, made once.
class Clips {
public:
    // The clips are made at the first call and shared from then on, so tests may read them but
    // must not change them. Their folder goes away at program end.
    static const Clips& Get()
    {
        static const Clips clips;
        return clips;
    }
    // Blanks, Chinese characters and a second dot are there on purpose: the extension has to be
    // split off at the last dot, giving "源 片段 1.v2" and "mp4".
    QString Clip(int i) const { return dir.filePath(QStringLiteral("源 片段 %1.v2.mp4").arg(i)); }
    QString Folder() const { return QDir::cleanPath(dir.path()); }

private:
    Clips()
    {
        ClipSpec spec;
        spec.width = 176;
        spec.height = 144;
        // Here `made` is already true, because member initialisers run before the constructor
        // body. MakeClip stands left of the &&, so the second clip is attempted even if the first
        // fails, and one failure keeps the flag false.
        for (int i : {1, 2})
            made = MakeClip(Clip(i), spec) && made;
    }
    QTemporaryDir dir;

public:
    // A test that needs real media must look at this first, since the constructor reports a
    // failure in no other way.
    bool made = true;
};

// Leaves an empty file at the path, creating parent folders as needed; an existing file is cut to
// zero length. A failing assertion returns from this helper, not from the calling test.
void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

class CollectionTest : public ::testing::Test {
protected:
    CollectionTest()
        : form(FormFolders{dir.path() + "/", dir.path() + "/data/", dir.path() + "/"})
    {
        // Also the folder a picker falls back to when the chosen one does not exist, which
        // FolderPickersFillTheirLabels relies on.
        form.state.AppDataDir = dir.path() + "/data/";
        form.state.VideoFilterPatterns = kPatterns;
    }

    ScriptedDialogs& Dialogs() { return scripted.dialogs; }
    QString Path(const QString& relative) const { return dir.filePath(relative); }
    QString Status() const { return form.ui.Stb->PanelText(kStatusPanel); }
    QString FileCount() const { return form.ui.Stb->PanelText(kFileCountPanel); }
    // Row 0 of the grid is its heading, so Rows() is 1 for an empty collection, and the first file
    // sits in row 1.
    int DataRows() const { return form.ui.MSF->Rows() - 1; }
    QStringList Row(int row) const
    {
        QStringList cells;
        for (int c = 0; c < form.ui.MSF->Cols(); ++c)
            cells << form.ui.MSF->TextMatrix(row, c);
        return cells;
    }
    QStringList Messages() const
    {
        QStringList texts;
        for (const ShownMessage& m : scripted.dialogs.messages)
            texts << m.text;
        return texts;
    }

    // Runs `step` every time the handler lets the window handle its events, until the returned
    // object is deleted.
    QTimer* DuringPumps(std::function<void()> step)
    {
        // Owned by the window, so a test may ignore the returned pointer. A step that refers to
        // variables of a loop body needs its timer deleted before the body ends.
        auto* timer = new QTimer(&form);
        // Zero makes the timer due again at once, so it fires in each round of event handling,
        // however quickly the rounds follow each other.
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, &form, std::move(step));
        timer->start();
        return timer;
    }

    void ChooseFiles(const QString& answer)
    {
        // Has to be queued before the press, because the handler asks for the answer while Press()
        // is still running. An empty string stands for a cancelled dialog.
        Dialogs().openFileAnswers.enqueue(answer);
        form.ui.CmdAdd->Press();
    }

    void ScanFolder(const QString& folder, bool subfolders)
    {
        form.ui.LInDir->SetCaption(folder);
        form.ui.ChSub->SetValue(subfolders ? 1 : 0);
        form.ui.CmdReadFiles->Press();
    }

    // The two ways of collecting many files: `count` empty video files of one folder, chosen in
    // the open dialog or found by the folder scan.
    enum class Way { Dialog, Scan };
    void CollectMany(Way way, int count)
    {
        QString answer = Path(QStringLiteral("many"));
        for (int i = 0; i < count; ++i) {
            // Padded to three digits (f000.mp4, f001.mp4, ...) so that sorting by name and by
            // number gives the same order.
            const QString name = QStringLiteral("f%1.mp4").arg(i, 3, 10, QChar(u'0'));
            Touch(Path(QStringLiteral("many/") + name));
            answer += kNul + name;
        }
        if (way == Way::Dialog)
            ChooseFiles(answer);
        else
            ScanFolder(Path(QStringLiteral("many")), false);
    }
    // The message boxes differ between the two ways, whereas the closing status text is the same
    // for both.
    QString ClosingMessage(Way way) const
    {
        return way == Way::Dialog ? QStringLiteral("文件添加完毕！") : QStringLiteral("目标文件加载完毕！");
    }

    // Every control a collection holds back draws again once it has ended.
    void ExpectDrawingRestored() const
    {
        // The viewport is listed beside the grid because it is the widget on which the cells are
        // painted.
        for (const QWidget* control : std::initializer_list<const QWidget*>{
                 form.ui.MSF, form.ui.MSF->viewport(), form.ui.List2, form.ui.Stb, form.ui.Pb})
            EXPECT_TRUE(control->updatesEnabled()) << control->objectName().toStdString();
    }

    // Declaration order matters: the folder and the scripted dialogs exist before the window is
    // built and outlive it on destruction.
    QTemporaryDir dir;
    ScopedScriptedDialogs scripted;
    Form1 form;
};

TEST_F(CollectionTest, CancelledDialogChangesNothing)
{
    // Raised beforehand to show that a cancelled dialog returns before touching the flag; a
    // collection that runs would have cleared it by its end.
    form.state.StopRequested = true;
    ChooseFiles(QString());
    EXPECT_EQ(DataRows(), 0);
    EXPECT_TRUE(Dialogs().messages.isEmpty());
    EXPECT_TRUE(form.state.StopRequested);
    ASSERT_EQ(Dialogs().openFileRequests.size(), 1);
    EXPECT_TRUE(Dialogs().openFileRequests[0].multipleSelection);
    EXPECT_EQ(Dialogs().openFileRequests[0].filter, QStringLiteral("常用视频|") + kPatterns);
}

TEST_F(CollectionTest, OneChosenFileBecomesOneProbedRowWithTheAnswerAsPath)
{
    ASSERT_TRUE(Clips::Get().made);
    const QString clip = Clips::Get().Clip(1);
    ChooseFiles(clip);

    ASSERT_EQ(DataRows(), 1);
    const QStringList row = Row(1);
    // Columns 0 to 4 hold name, extension, folder, width and height. The name keeps ".v2", and the
    // folder has no trailing slash.
    EXPECT_EQ(row.mid(0, 5), (QStringList{QStringLiteral("源 片段 1.v2"), QStringLiteral("mp4"),
                                          Clips::Get().Folder(), QStringLiteral("176"),
                                          QStringLiteral("144")}));
    // The length in seconds gets a tolerance, since an encoded clip need not last exactly one
    // second.
    EXPECT_NEAR(row[5].toDouble(), 1.0, 0.1);
    EXPECT_GT(row[6].toInt(), 0);
    EXPECT_EQ(row[7], QString());
    EXPECT_EQ(form.ui.List2->Items(), QStringList{clip});
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("文件添加完毕！")});
    EXPECT_EQ(Status(), QStringLiteral("状态：文件添加完毕！"));
    EXPECT_EQ(FileCount(), QStringLiteral("文件数：1"));
    EXPECT_EQ(form.ui.Pb->Value(), 0);
    EXPECT_TRUE(IsOwnEnabled(form.ui.CmdDo));
    EXPECT_TRUE(IsOwnEnabled(form.ui.CmdAddTo));
    // The box takes over the figure in column 6 of the probed row.
    EXPECT_EQ(form.ui.TBit->Text(), row[6]);
    EXPECT_FALSE(form.ui.CmdStop->isVisibleTo(&form));
}

TEST_F(CollectionTest, SeveralChosenFilesAreAddedInOrderWithProgressAndAppendAfterOldRows)
{
    // This file does not exist on disk, yet it gets its row: the dialog's answer is taken by name.
    // It also provides the old row after which the next three must be appended.
    ChooseFiles(Path(QStringLiteral("old.mp4")));
    for (const char* name : {"b.mp4", "a 'q'.mkv", "视频🎬.mpg"})
        Touch(Path(QString::fromUtf8(name)));
    QStringList progress;
    QList<float> bar;
    DuringPumps([&] {
        progress << Status();
        bar << form.ui.Pb->Value();
    });

    ChooseFiles(dir.path() + kNul + "b.mp4" + kNul + "a 'q'.mkv" + kNul + "视频🎬.mpg");

    ASSERT_EQ(DataRows(), 4);
    EXPECT_EQ(form.ui.List2->Items(),
              (QStringList{Path(QStringLiteral("old.mp4")), Path(QStringLiteral("b.mp4")),
                           Path(QStringLiteral("a 'q'.mkv")), Path(QStringLiteral("视频🎬.mpg"))}));
    EXPECT_EQ(Row(3).mid(0, 3),
              (QStringList{QStringLiteral("a 'q'"), QStringLiteral("mkv"), dir.path()}));
    // Files the probes cannot read still get their rows, with empty facts.
    EXPECT_EQ(Row(4).mid(3, 4), (QStringList{QString(), QString(), "0", "0"}));
    // The progress counts the current batch, not the grid. With one old row present it still runs
    // from 1/3 to 3/3.
    for (const char* text : {"状态：文件添加中...1/3", "状态：文件添加中...2/3", "状态：文件添加中...3/3"})
        EXPECT_TRUE(progress.contains(QString::fromUtf8(text))) << text;
    // The full bar can be seen only from within the event handling, because the handler sets it
    // back to 0 before it returns.
    EXPECT_TRUE(bar.contains(100.0f));
    EXPECT_EQ(form.ui.Pb->Value(), 0);
    // After the collection the grid is back at its first data row, both selected and scrolled to,
    // although the new rows were added at the end.
    EXPECT_EQ(form.ui.MSF->Row(), 1);
    EXPECT_EQ(form.ui.MSF->TopRow(), 1);
    EXPECT_EQ(FileCount(), QStringLiteral("文件数：4"));
    EXPECT_TRUE(IsOwnEnabled(form.ui.Frame1));
    EXPECT_TRUE(IsOwnEnabled(form.ui.Frame5));
    EXPECT_TRUE(IsOwnEnabled(form.ui.CmdAdd));
}

TEST_F(CollectionTest, StopDuringSeveralFilesKeepsTheAddedOnesAndClearsTheRequest)
{
    bool collecting = false;
    DuringPumps([&] {
        // Remembers whether the stop button was seen at some moment of the run, as it is hidden
        // again by the time the checks below are made.
        collecting = collecting || form.ui.CmdStop->isVisibleTo(&form);
        form.state.StopRequested = true; // as the stop button does
    });
    QString answer = dir.path();
    for (int i = 1; i <= 5; ++i)
        answer += kNul + QStringLiteral("f%1.mp4").arg(i);
    ChooseFiles(answer);

    EXPECT_TRUE(collecting);
    // The request is noticed after the first of five files, whose row stays. The run still ends
    // with its usual message and lowers the flag, so the next collection isn't stopped at once.
    EXPECT_EQ(DataRows(), 1);
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("文件添加完毕！")});
    EXPECT_FALSE(form.state.StopRequested);
    EXPECT_FALSE(form.ui.CmdStop->isVisibleTo(&form));
    EXPECT_TRUE(IsOwnEnabled(form.ui.MSF));
}

// Records how many data rows the grid showed each time it was drawn during a collection.
class DrawnRows : public QObject {
public:
    // Filters the viewport, not the grid, because a scroll area receives its paint events there.
    // Qt drops the filter by itself when this object is destroyed.
    explicit DrawnRows(Form1& form) : form_(form) { form.ui.MSF->viewport()->installEventFilter(this); }
    QList<int> whileCollecting;

private:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The stop button is visible just while a collection runs, which keeps paints before and
        // after it out of the record.
        if (event->type() == QEvent::Paint && form_.ui.CmdStop->isVisibleTo(&form_))
            whileCollecting << form_.ui.MSF->Rows() - 1;
        // Passes the event on; returning true would swallow the paint and the grid would stay
        // undrawn.
        return false;
    }
    Form1& form_;
};

TEST_F(CollectionTest, GridShowsRowsWhileTheyArriveAndDrawsAgainAfterwards)
{
    form.show();
    // A window that is not exposed gets no paint events, so there would be nothing to record.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (const Way way : {Way::Dialog, Way::Scan}) {
        SCOPED_TRACE(way == Way::Dialog ? "open dialog" : "folder scan");
        // Leaves the heading row alone, so that each round counts its rows from zero.
        form.ui.MSF->SetRows(1);
        DrawnRows drawn(form);
        // One slow file: the window is due to draw at the next file.
        bool slowed = false;
        QTimer* pumps = DuringPumps([&] {
            // Sleeps once, at five rows, for 20 ms more than the drawing interval. However fast
            // the machine is, the interval has then run out before the collection is over.
            if (!slowed && DataRows() == 5) {
                slowed = true;
                QThread::msleep(CollectionDrawing::kIntervalMs + 20);
            }
        });
        CollectMany(way, 40);
        delete pumps;

        EXPECT_EQ(DataRows(), 40);
        // A drawing with 5 to 39 rows proves that the grid was refreshed midway. One with 40 rows
        // would not count, since it could come from the end of the run.
        EXPECT_TRUE(std::any_of(drawn.whileCollecting.cbegin(), drawn.whileCollecting.cend(),
                                [](int rows) { return rows >= 5 && rows < 40; }))
            << drawn.whileCollecting.size() << " drawings";
        ExpectDrawingRestored();
        QDir(Path(QStringLiteral("many"))).removeRecursively();
    }
}

TEST_F(CollectionTest, StopButtonEndsEitherCollectionBeforeTheNextFile)
{
    for (const Way way : {Way::Dialog, Way::Scan}) {
        SCOPED_TRACE(way == Way::Dialog ? "open dialog" : "folder scan");
        form.ui.MSF->SetRows(1);
        Dialogs().messages.clear();
        int rowsAtStop = -1;
        QTimer* pumps = DuringPumps([&] {
            // The negative start value lets the button be pressed a single time, at three rows.
            // Without it the step would press again in a later round and want another answer.
            if (rowsAtStop < 0 && DataRows() == 3) {
                rowsAtStop = DataRows();
                Dialogs().messageAnswers.enqueue(MessageAnswer::Ok); // "终止操作？"
                form.ui.CmdStop->Press();
            }
        });
        CollectMany(way, 50);
        delete pumps;

        // No row may arrive between the confirmed stop and the end, so the count is still the 3
        // noted at the press.
        EXPECT_EQ(DataRows(), rowsAtStop);
        // The order counts too: the question comes first, then the closing message of the way in
        // use.
        EXPECT_EQ(Messages(), (QStringList{QStringLiteral("终止操作？"), ClosingMessage(way)}));
        EXPECT_EQ(FileCount(), QStringLiteral("文件数：3"));
        EXPECT_EQ(Status(), QStringLiteral("状态：文件添加完毕！"));
        EXPECT_FALSE(form.state.StopRequested);
        EXPECT_FALSE(form.ui.CmdStop->isVisibleTo(&form));
        ExpectDrawingRestored();
        QDir(Path(QStringLiteral("many"))).removeRecursively();
    }
}

// Ten thousand entries, nearly all of them not videos, with video names on files the probes
// cannot read, a pipe (opening it would wait for a writer forever), links to a device and to the
// pipe, a dangling link and a folder.
TEST_F(CollectionTest, ScanOfTenThousandMostlyForeignEntriesEndsNormallyAndStaysLive)
{
    const QString top = Path(QStringLiteral("mixed"));
    int videos = 0;
    // Spreads the files over sub0 to sub9 with five kinds of ending. For i = 4321 the path is
    // sub4/e4321.jpg, as 4321 / 1000 is 4 and 4321 % 5 is 1. The ending "mp4.part" must not pass
    // for a video, and the empty one gives a name without a dot.
    for (int i = 0; i < 9900; ++i) {
        const char* kinds[] = {"txt", "jpg", "dat", "mp4.part", ""};
        const QString name = QStringLiteral("sub%1/e%2").arg(i / 1000).arg(i);
        const QString kind = QString::fromLatin1(kinds[i % 5]);
        Touch(top + u'/' + name + (kind.isEmpty() ? QString() : u'.' + kind));
    }
    // `videos` counts the rows to expect: these 90 plus garbage, truncated, locked and the file
    // inside folder.mp4 make 94, or 93 if the clips could not be made.
    for (int i = 0; i < 90; ++i, ++videos)
        Touch(top + QStringLiteral("/sub%1/v%2.mp4").arg(i % 10).arg(i));
    QFile garbage(top + QStringLiteral("/garbage.mkv"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, '\x5a'));
    garbage.close();
    ++videos;
    if (Clips::Get().made) {
        QFile clip(Clips::Get().Clip(1));
        ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
        QFile truncated(top + QStringLiteral("/truncated.mp4"));
        ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
        // Half of a real clip: it starts like a video but breaks off, which is a different case
        // for the probes than the constant bytes above.
        truncated.write(clip.read(clip.size() / 2));
        ++videos;
    }
    Touch(top + QStringLiteral("/locked.mp4"));
    // A file without permissions is still counted: its row depends on its name and kind, not on
    // whether it can be read.
    QFile::setPermissions(top + QStringLiteral("/locked.mp4"), QFileDevice::Permissions{});
    ++videos;
    // Adds one row, not two. The folder has a video name but is no file, while the clip name
    // inside it counts.
    Touch(top + QStringLiteral("/folder.mp4/inside.mpg"));
    ++videos;
    // From here on nothing is added to `videos`: the pipe, the dangling link, the device link and
    // the link to the pipe have video names but must get no row.
    ASSERT_EQ(mkfifo(QFile::encodeName(top + QStringLiteral("/pipe.mp4")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(top + QStringLiteral("/missing.mp4"), top + QStringLiteral("/dangling.mkv")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), top + QStringLiteral("/zero.mp4")));
    ASSERT_TRUE(QFile::link(top + QStringLiteral("/pipe.mp4"), top + QStringLiteral("/sub1/pipe link.avi")));
    int pumps = 0;
    DuringPumps([&] { ++pumps; });

    ScanFolder(top, true);

    EXPECT_GE(pumps, 9900); // the window handled its events after every entry
    EXPECT_EQ(DataRows(), videos);
    EXPECT_EQ(form.ui.List2->ListCount(), videos);
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("目标文件加载完毕！")});
    EXPECT_EQ(Status(), QStringLiteral("状态：文件添加完毕！"));
    EXPECT_EQ(FileCount(), QStringLiteral("文件数：%1").arg(videos));
    EXPECT_TRUE(IsOwnEnabled(form.ui.CmdDo));
    ExpectDrawingRestored();
}

TEST_F(CollectionTest, FolderThatVanishesDuringTheScanEndsItNormally)
{
    struct Case {
        const char* removed; // relative to the scanned folder, after its first row
        // Rows expected at the end. Removing the whole folder after the first row leaves 1.
        // Removing "a" after a/1.mp4 loses a/2 and a/3, but the three files of "b" still follow: 1
        // + 3 = 4.
        int rows;
    } cases[] = {{"", 1}, {"a", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        const QString top = Path(QStringLiteral("walk"));
        for (const char* name : {"a/1.mp4", "a/2.mp4", "a/3.mp4", "b/1.mp4", "b/2.mp4", "b/3.mp4"})
            Touch(top + u'/' + QString::fromUtf8(name));
        form.ui.MSF->SetRows(1);
        form.ui.List2->Clear();
        Dialogs().messages.clear();
        QTimer* pumps = DuringPumps([&] {
            // Tied to the first row, so the folder disappears while the scan is inside it and not
            // before it starts.
            if (DataRows() == 1)
                QDir(top + u'/' + QString::fromUtf8(c.removed)).removeRecursively();
        });

        ScanFolder(top, true);
        delete pumps;

        EXPECT_EQ(DataRows(), c.rows);
        EXPECT_EQ(form.ui.List2->ListCount(), c.rows);
        EXPECT_EQ(Messages(), QStringList{QStringLiteral("目标文件加载完毕！")});
        EXPECT_EQ(FileCount(), QStringLiteral("文件数：%1").arg(c.rows));
        EXPECT_TRUE(IsOwnEnabled(form.ui.CmdReadFiles));
        ExpectDrawingRestored();
        QDir(top).removeRecursively();
    }
}

TEST_F(CollectionTest, ChosenNamesWithoutExtensionAreNotTaken)
{
    ChooseFiles(Path(QStringLiteral("no extension")));
    // In an answer with several names, "plain" is skipped by itself and the name after it is still
    // taken.
    ChooseFiles(dir.path() + kNul + "plain" + kNul + "x.mp4");
    EXPECT_EQ(form.ui.List2->Items(), QStringList{Path(QStringLiteral("x.mp4"))});
}

TEST_F(CollectionTest, FolderScanFillsGridAndListWithTheScannedRows)
{
    for (const char* name : {"top.mp4", "note.txt", "sub dir/深 层.MKV", "sub dir/it's.mp4"})
        Touch(Path(QString::fromUtf8(name)));
    // The folder is given with a trailing slash here and without one in the second scan; the
    // expected paths contain no doubled slash.
    ScanFolder(dir.path() + "/", true);

    // Files of the top folder come before those of its subfolder. MKV in capitals matches the
    // pattern *.mkv, and the grid shows the extension as it is spelt on disk.
    EXPECT_EQ(form.ui.List2->Items(),
              (QStringList{Path(QStringLiteral("top.mp4")), Path(QStringLiteral("sub dir/it's.mp4")),
                           Path(QStringLiteral("sub dir/深 层.MKV"))}));
    EXPECT_EQ(Row(3).mid(0, 3), (QStringList{QStringLiteral("深 层"), QStringLiteral("MKV"),
                                             Path(QStringLiteral("sub dir"))}));
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("目标文件加载完毕！")});
    EXPECT_EQ(FileCount(), QStringLiteral("文件数：3"));
    EXPECT_EQ(Status(), QStringLiteral("状态：文件添加完毕！"));
    EXPECT_TRUE(IsOwnEnabled(form.ui.CmdDo));
    EXPECT_TRUE(IsOwnEnabled(form.ui.CmdAddTo));
    EXPECT_TRUE(IsOwnEnabled(form.ui.CmdReadFiles));
    EXPECT_EQ(form.ui.List2->ListIndex(), 0);

    ScanFolder(dir.path(), false); // appends the top folder's file again
    EXPECT_EQ(DataRows(), 4);
}

TEST_F(CollectionTest, NamesThatAreNotUtf8AreReportedByBothWays)
{
    Touch(Path(QStringLiteral("raw/good.mp4")));
    // The byte 0xFF cannot occur in UTF-8. The folder is encoded by Qt and the bad name appended
    // as raw bytes, because a QString could not carry it.
    const QByteArray raw = QFile::encodeName(Path(QStringLiteral("raw"))) + "/bad\xff.mp4";
    // Created through the system call for the same reason. The check covers both calls, since
    // close() fails on the -1 of a failed creat().
    ASSERT_EQ(::close(::creat(raw.constData(), 0644)), 0);
    // What Qt makes of the name: U+FFFD in place of the byte, a path that names no file.
    const QString shown = Path(QStringLiteral("raw/bad")) + QChar(QChar::ReplacementCharacter) + ".mp4";
    const QString closing = QStringLiteral("状态：文件添加完毕！1个文件因文件名不是UTF-8编码未添加，如：") + shown;

    ScanFolder(Path(QStringLiteral("raw")), false);
    EXPECT_EQ(form.ui.List2->Items(), QStringList{Path(QStringLiteral("raw/good.mp4"))});
    EXPECT_EQ(Status(), closing);

    ChooseFiles(Path(QStringLiteral("raw")) + kNul + "good.mp4" + kNul + QFileInfo(shown).fileName());
    // One good file from each way makes two rows. The status still speaks of one rejected file, so
    // that count starts afresh with each collection.
    EXPECT_EQ(DataRows(), 2);
    EXPECT_EQ(Status(), closing);
}

TEST_F(CollectionTest, FolderScanWithoutMatchesLeavesTheStartCommandsOff)
{
    Touch(Path(QStringLiteral("only.txt")));
    ScanFolder(dir.path(), true);
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("目标文件加载完毕！")});
    EXPECT_EQ(FileCount(), QStringLiteral("文件数：0"));
    // Nothing was collected, so there is nothing to start or to add, even though the scan ended
    // with its normal message.
    EXPECT_FALSE(IsOwnEnabled(form.ui.CmdDo));
    EXPECT_FALSE(IsOwnEnabled(form.ui.CmdAddTo));
}

TEST_F(CollectionTest, LongScanStaysLiveAndCanBeStopped)
{
    // Every fourth file is a video (0000.mp4, 0004.mp4, ...), which makes 500 among 2000 entries.
    for (int i = 0; i < 2000; ++i)
        Touch(Path(QStringLiteral("many/%1.%2").arg(i, 4, 10, QChar(u'0')).arg(i % 4 ? "dat" : "mp4")));
    int pumps = 0;
    DuringPumps([&] {
        // Raised at round 1200, well before 2000 entries are through. The scan must therefore have
        // found some videos but fewer than 500, and reaching this round at all shows that events
        // are handled for foreign files too.
        if (++pumps == 1200)
            form.state.StopRequested = true;
    });
    ScanFolder(Path(QStringLiteral("many")), true);

    EXPECT_GE(pumps, 1200);
    EXPECT_GT(DataRows(), 0);
    EXPECT_LT(DataRows(), 500);
    EXPECT_EQ(form.ui.List2->ListCount(), DataRows());
    EXPECT_EQ(FileCount(), QStringLiteral("文件数：%1").arg(DataRows()));
    EXPECT_FALSE(form.state.StopRequested);
}

TEST_F(CollectionTest, FolderPickersFillTheirLabels)
{
    QDir().mkpath(Path(QStringLiteral("输入 目录")));
    // The three rows cover three rules: a chosen folder gets a slash added, one that already ends
    // in a slash is left as it is, and a missing one is replaced by the application data folder.
    struct Case {
        CommandButton* button;
        Label* label;
        QString answer;
        QString caption;
    } cases[] = {
        {form.ui.CmdIn, form.ui.LInDir, Path(QStringLiteral("输入 目录")), Path(QStringLiteral("输入 目录/"))},
        {form.ui.CmdOut, form.ui.LOutDir, dir.path() + "/", dir.path() + "/"},
        {form.ui.CmdZimu, form.ui.LZimu, Path(QStringLiteral("missing")), form.state.AppDataDir},
    };
    for (const Case& c : cases) {
        const QString before = c.label->Caption();
        Dialogs().folderAnswers.enqueue(QString()); // cancel first: nothing changes
        c.button->Press();
        EXPECT_EQ(c.label->Caption(), before);
        Dialogs().folderAnswers.enqueue(c.answer);
        c.button->Press();
        EXPECT_EQ(c.label->Caption(), c.caption) << c.button->objectName().toStdString();
    }
    EXPECT_TRUE(IsOwnEnabled(form.ui.CmdReadFiles));
}

TEST_F(CollectionTest, RightClickOnTheGridClearsCollectedFilesAfterConfirmation)
{
    emit form.ui.MSF->MouseUp(Qt::RightButton, {});
    EXPECT_TRUE(Dialogs().messages.isEmpty()); // nothing collected: no question

    ChooseFiles(dir.path() + kNul + "a.mp4" + kNul + "b.mp4");
    // Entries in the two neighbouring lists, to show further down that clearing the collected
    // files leaves them alone.
    form.ui.List1->AddItem(QStringLiteral("g1\tg2\t"));
    form.ui.List3->AddItem(QStringLiteral("s.srt"));
    Dialogs().messages.clear();

    // A left click must not ask. The two messages counted below belong to the two right clicks,
    // the first answered with Cancel and the second with Ok.
    emit form.ui.MSF->MouseUp(Qt::LeftButton, {});
    Dialogs().messageAnswers.enqueue(MessageAnswer::Cancel);
    emit form.ui.MSF->MouseUp(Qt::RightButton, {});
    EXPECT_EQ(DataRows(), 2);

    Dialogs().messageAnswers.enqueue(MessageAnswer::Ok);
    emit form.ui.MSF->MouseUp(Qt::RightButton, {});
    ASSERT_EQ(Dialogs().messages.size(), 2);
    EXPECT_EQ(Dialogs().messages[0].text, QStringLiteral("清空已采集的列表？"));
    EXPECT_EQ(Dialogs().messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(Dialogs().messages[0].defaultButton, 2);
    EXPECT_EQ(DataRows(), 0);
    EXPECT_EQ(form.ui.List2->ListCount(), 0);
    EXPECT_EQ(FileCount(), QStringLiteral("文件数：0"));
    EXPECT_FALSE(IsOwnEnabled(form.ui.CmdDo));
    EXPECT_FALSE(IsOwnEnabled(form.ui.CmdAddTo));
    EXPECT_EQ(form.ui.List1->ListCount(), 1);
    EXPECT_EQ(form.ui.List3->ListCount(), 1);
}

TEST_F(CollectionTest, WheelMovesTheCurrentRowOnlyWhileTheGridHasTheFocus)
{
    ChooseFiles(dir.path() + kNul + "a.mp4" + kNul + "b.mp4" + kNul + "c.mp4");
    form.show();
    form.activateWindow();
    // Keyboard focus is given only within the active window, so the focus checks below depend on
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    FlexGrid& grid = *form.ui.MSF;
    const auto turnOneNotchDown = [&grid] {
        const QPointF at(5, 5);
        // An angle of 120 is one notch of a common wheel, and the negative sign turns it towards
        // the user. The event goes straight to the viewport, so the real mouse position plays no
        // part.
        QWheelEvent wheel(at, grid.viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &wheel);
    };

    grid.setFocus();
    ASSERT_TRUE(grid.hasFocus());
    turnOneNotchDown();
    // The collection left the current row at 1, and one notch moves it to 2.
    EXPECT_EQ(grid.Row(), 2);

    // Focus on another list: a wheel turn over the grid must not press keys there any more.
    QListWidget other(form.ui.Frame5);
    other.addItems({QStringLiteral("x"), QStringLiteral("y")});
    other.setCurrentRow(0);
    other.show();
    other.setFocus();
    ASSERT_FALSE(grid.hasFocus());
    turnOneNotchDown();
    // Neither list may move: the grid stays at row 2 because it lacks the focus, and the focused
    // list stays at 0 because the wheel was not turned over it.
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(other.currentRow(), 0);
}

} // namespace
} // namespace vantrel
