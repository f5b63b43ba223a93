/*
 * Runs ScanFolder over real temporary folders and checks which files it reports, in what order and
 * with which row cells. The scan talks to a sink: it hands over rows and refused names, asks
 * whether to stop and pumps events. RecordingSink stores all this and can act in the middle of a
 * scan through a callback. Most tests use made-up media facts, so empty files are enough; one uses
 * the real probes on generated clips.
 */
#include "services/folder_scan.h"

#include "support/media_fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {
namespace {

// A file dialog's filter text, with a description between the patterns. The scan searches it as
// one string and does not split it into single patterns.
const QString kPatterns = QStringLiteral(
    "*.mpg;*.rm;*.rmvb;*.mp4;*.mkv;*.ogg;*.vob;*.mka;*.mks;*.ogm;*.mpgv;*.mpv;*.m1v;"
    "|其他文件(慎用，可能出错或无结果)|*.*");

// Records what the scan hands over; can stop the scan or act after a given number of rows.
class RecordingSink : public FolderScanSink {
public:
    bool StopRequested() override { return stop; }
    // The row is stored before the callback runs, so the count passed on includes it. The callback
    // runs inside the scan, which lets a test set stop or change the disk before the walk goes on.
    // An empty std::function must not be called, hence the check.
    void AddSourceFile(const SourceFileRow& row) override
    {
        rows.append(row);
        if (onRow)
            onRow(rows.size());
    }
    void PumpEvents() override { ++pumps; }
    void RefuseFile(const QString& shownPath) override { refused.append(shownPath); }

    QStringList Paths() const
    {
        QStringList paths;
        for (const SourceFileRow& row : rows)
            paths.append(row.path);
        return paths;
    }

    bool stop = false;
    std::function<void(qsizetype)> onRow;
    QList<SourceFileRow> rows;
    QStringList refused;
    int pumps = 0;
};

// The same facts for every path, so a row's last four cells are known in advance.
SourceFacts FakeFacts(const QString&)
{
    return {QStringLiteral("160"), QStringLiteral("120"), 1.5, 687};
}

// Leaves an empty file, creating its folders first; the scan chooses files by name, not by
// content.
void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

class FolderScanTest : public ::testing::Test {
protected:
    QString Path(const QString& relative) const { return dir.filePath(relative); }
    void Scan(const QString& folder, bool subfolders)
    {
        ScanFolder(folder, subfolders, kPatterns, sink, FakeFacts);
    }

    QTemporaryDir dir;
    RecordingSink sink;
};

TEST(FolderScanPatterns, ExtensionIsSearchedLowerCasedInThePatternText)
{
    // The lower-cased extension with its dot only has to occur somewhere in the pattern text, so
    // ".mp" is found inside "*.mp4". The dot must come after the last slash, which is why
    // "/v.mp4/noext" has no extension.
    struct Case {
        const char* path;
        bool taken;
    } cases[] = {
        {"/v/a.mp4", true},
        {"/v/c.MKV", true},
        {"/v/d.mp", true},   // a part of ".mp4"
        {"/v/e.m", true},    // a part of several
        {"/v/b.txt", false},
        {"/v/noext", false},
        {"/v.mp4/noext", false}, // the last dot lies in a folder name
        {"/v/x.avi", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsVideoPathByPatterns(QString::fromUtf8(c.path), kPatterns), c.taken) << c.path;
}

TEST_F(FolderScanTest, TakesVideoFilesOfAwkwardNamesWithTheirRowCells)
{
    // Quotes, spaces, inner dots, an emoji and a leading dot must all survive into the rows;
    // hidden files are taken like others.
    const QStringList taken = {
        QStringLiteral("a.mp4"),           QStringLiteral("c.MKV"),
        QStringLiteral("it's \"q\".mp4"),  QStringLiteral("my clip.b.mp4"),
        QStringLiteral("视频 片段.mkv"),   QStringLiteral("🎬 emoji.mpg"),
        QStringLiteral(".hidden.mp4"),
    };
    for (const QString& name : taken + QStringList{QStringLiteral("b.txt"), QStringLiteral("README")})
        Touch(Path(name));

    // The trailing slash must not show up in the rows, whose folder cell is the clean path.
    Scan(dir.path() + QStringLiteral("/"), false);

    ASSERT_EQ(sink.rows.size(), taken.size());
    QStringList paths = sink.Paths();
    for (const QString& name : taken)
        EXPECT_TRUE(paths.contains(Path(name))) << name.toStdString();
    // Seven files taken and two passed over make nine calls.
    EXPECT_EQ(sink.pumps, taken.size() + 2); // once per file, taken or not

    for (const SourceFileRow& row : sink.rows) {
        // The row names the file exactly: folder, "/", name, ".", type.
        EXPECT_EQ(row.folder + u'/' + row.name + u'.' + row.type, row.path);
        EXPECT_EQ(row.folder, QDir::cleanPath(dir.path()));
    }
    // The name is split at its last dot, so "my clip.b.mp4" gives "my clip.b" and "mp4". RowText
    // joins seven cells with tabs: name, type, folder and the four facts.
    const auto clip = std::find_if(sink.rows.begin(), sink.rows.end(), [](const SourceFileRow& r) {
        return r.name == QStringLiteral("my clip.b");
    });
    ASSERT_NE(clip, sink.rows.end());
    EXPECT_EQ(clip->RowText(), QStringLiteral("my clip.b\tmp4\t%1\t160\t120\t1.5\t687")
                                   .arg(QDir::cleanPath(dir.path())));
    const auto mkv = std::find_if(sink.rows.begin(), sink.rows.end(),
                                  [](const SourceFileRow& r) { return r.name == u'c'; });
    ASSERT_NE(mkv, sink.rows.end());
    // Matching ignores case, but the cell keeps the type as it is written on disk.
    EXPECT_EQ(mkv->type, QStringLiteral("MKV"));
}

TEST_F(FolderScanTest, WalksOwnFilesBeforeEachSubfolderDepthFirst)
{
    for (const char* name : {"top.mp4", "A/a1.mp4", "A/deep/d.mp4", "B/b1.mp4", "B/b2.txt"})
        Touch(Path(QString::fromUtf8(name)));

    Scan(dir.path(), true);
    // "A/deep" comes before "B" because a subfolder is finished, with everything below it, before
    // its neighbour begins.
    EXPECT_EQ(sink.Paths(), (QStringList{Path(QStringLiteral("top.mp4")),
                                         Path(QStringLiteral("A/a1.mp4")),
                                         Path(QStringLiteral("A/deep/d.mp4")),
                                         Path(QStringLiteral("B/b1.mp4"))}));
    EXPECT_EQ(sink.rows[2].folder, Path(QStringLiteral("A/deep")));

    // A second sink, since the fixture's sink still holds the rows of the first scan.
    RecordingSink flat;
    ScanFolder(dir.path(), false, kPatterns, flat, FakeFacts);
    EXPECT_EQ(flat.Paths(), QStringList{Path(QStringLiteral("top.mp4"))});
}

TEST_F(FolderScanTest, StopEndsTheWalkAndKeepsTheRowsSoFar)
{
    for (const char* name : {"1.mp4", "2.mp4", "3.mp4", "sub/4.mp4"})
        Touch(Path(QString::fromUtf8(name)));
    // The flag goes up while the second row is being handed over, so neither "3.mp4" nor the
    // subfolder may be reached.
    sink.onRow = [this](qsizetype count) { sink.stop = count == 2; };

    Scan(dir.path(), true);
    EXPECT_EQ(sink.Paths(),
              (QStringList{Path(QStringLiteral("1.mp4")), Path(QStringLiteral("2.mp4"))}));

    // A stop requested before the start gives no rows at all.
    RecordingSink stopped;
    stopped.stop = true;
    ScanFolder(dir.path(), true, kPatterns, stopped, FakeFacts);
    EXPECT_TRUE(stopped.rows.isEmpty());
}

TEST_F(FolderScanTest, CopesWithThousandsOfFiles)
{
    constexpr int kFiles = 4000;
    // Odd numbers become .mp4 and even ones .dat, so 4000 files give 2000 rows but 4000 pumps.
    for (int i = 0; i < kFiles; ++i)
        Touch(Path(QStringLiteral("many/f%1.%2").arg(i).arg(i % 2 ? "mp4" : "dat")));

    Scan(Path(QStringLiteral("many")), true);
    EXPECT_EQ(sink.rows.size(), kFiles / 2);
    EXPECT_EQ(sink.pumps, kFiles);
}

TEST_F(FolderScanTest, SkipsFoldersThatAreMissingVanishOrLoopBack)
{
    Scan(Path(QStringLiteral("no such folder")), true);
    // An empty folder name must give nothing and not fall back to the current directory.
    Scan(QString(), true);
    EXPECT_TRUE(sink.rows.isEmpty());

    // A subfolder, or a file of the folder at hand, that disappears while the scan runs is
    // skipped; the walk goes on.
    for (const char* name : {"a.mp4", "b gone.mp4", "gone/g.mp4", "kept/k.mp4"})
        Touch(Path(QString::fromUtf8(name)));
    // A link back to the top folder must not make the walk endless.
    ASSERT_TRUE(QFile::link(dir.path(), Path(QStringLiteral("kept/loop"))));
    // The first row is "a.mp4", so "b gone.mp4" and the folder "gone" vanish while the walk still
    // has them ahead of it.
    sink.onRow = [this](qsizetype count) {
        if (count == 1) {
            QDir(Path(QStringLiteral("gone"))).removeRecursively();
            QFile::remove(Path(QStringLiteral("b gone.mp4")));
        }
    };

    Scan(dir.path(), true);
    // "a.mp4" appears once: had the link been followed, it would come up again below "kept/loop".
    EXPECT_EQ(sink.Paths(),
              (QStringList{Path(QStringLiteral("a.mp4")), Path(QStringLiteral("kept/k.mp4"))}));
}

TEST_F(FolderScanTest, RealProbesFillTheRowAndAFileTheyCannotReadGetsEmptyFacts)
{
    ClipSpec spec;
    spec.width = 176;
    spec.height = 144;
    spec.seconds = 2;
    ASSERT_TRUE(MakeClip(Path(QStringLiteral("片段 a.mp4")), spec));
    Touch(Path(QStringLiteral("b not media.mp4")));
    ASSERT_TRUE(MakeClip(Path(QStringLiteral("c.mp4")), spec));

    // Without a facts function as the last argument, ScanFolder uses the real probes.
    ScanFolder(dir.path(), false, kPatterns, sink);
    // Name order: the file the probes cannot read first, then the two clips.
    ASSERT_EQ(sink.rows.size(), 3);
    EXPECT_EQ(sink.rows[0].name, QStringLiteral("b not media"));
    // Cells 3 and 4 are width and height, and cell 5 is the length in seconds, which may differ a
    // little from the 2 s asked for.
    for (int i : {1, 2}) {
        const QStringList cells = sink.rows[i].Cells();
        EXPECT_EQ(cells.mid(3, 2), (QStringList{QStringLiteral("176"), QStringLiteral("144")}));
        EXPECT_NEAR(cells[5].toDouble(), 2.0, 0.1);
        EXPECT_GT(cells[6].toInt(), 0);
    }
    // Nothing of another file leaks into the row of a file the probes cannot read.
    EXPECT_EQ(sink.rows[0].Cells().mid(3),
              (QStringList{QString(), QString(), QStringLiteral("0"), QStringLiteral("0")}));
}

TEST_F(FolderScanTest, UnreadableSubfolderIsSkipped)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    for (const char* name : {"locked/l.mp4", "open/o.mp4"})
        Touch(Path(QString::fromUtf8(name)));
    QFile::setPermissions(Path(QStringLiteral("locked")), QFileDevice::Permissions{});

    Scan(dir.path(), true);
    // The rights are given back before the check, because the temporary folder could not be
    // emptied otherwise.
    QFile::setPermissions(Path(QStringLiteral("locked")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(sink.Paths(), QStringList{Path(QStringLiteral("open/o.mp4"))});
}

TEST_F(FolderScanTest, NamesThatAreNotUtf8AreRefusedNeverSkippedSilently)
{
    // Raw bytes: the names cannot become a path the runs and the tool could use again.
    const QByteArray folder = QFile::encodeName(Path("v"));
    ASSERT_TRUE(QDir().mkpath(Path("v")));
    // The bytes FF and FE never occur in valid UTF-8. The files are made with POSIX calls, which
    // take the bytes as they are, without Qt's conversion of names.
    for (const char* name : {"/bad\xff.mp4", "/note\xff.txt", "/sub\xfe"}) {
        const QByteArray path = folder + name;
        // The name ending in FE becomes a folder, the others files. If creat fails, close gets -1
        // and fails as well, so one check covers both calls.
        if (path.endsWith("\xfe"))
            ASSERT_EQ(::mkdir(path.constData(), 0755), 0);
        else
            ASSERT_EQ(::close(::creat(path.constData(), 0644)), 0);
    }
    Touch(Path("v/good.mp4"));
    Scan(Path("v"), true);
    EXPECT_EQ(sink.Paths(), QStringList({Path("v/good.mp4")}));
    // The replacement character stands for the unreadable byte in the shown path, and a folder is
    // marked by a closing slash. "note" with its .txt ending is not reported, since the scan would
    // not have taken it anyway.
    const QString bad = QString(QChar::ReplacementCharacter);
    EXPECT_EQ(sink.refused, QStringList({Path("v/bad") + bad + ".mp4", Path("v/sub") + bad + "/"}));
}

} // namespace
} // namespace vantrel
