// The edit runs with the real media tool on files users have beside their results: a run never
// writes a file it did not make or one it reads (a numbered name, the intro clip, a "Tmp.mp4"),
// a failed row leaves no work files, and a failed row's cause shows in the status bar.

#include "runs/direct/plain_edit.h"
#include "runs/frame/frame_edit.h"
#include "support/media_fixtures.h"
#include "support/qt_printers.h"
#include "support/recording_run_host.h"
#include "support/run_folders.h"
#include "support/short_pauses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <iostream>
#include <vector>
#include <sys/mount.h>
#include <unistd.h>

namespace vantrel {
namespace {

// The runs sit through their fixed pauses in short form.
const test::ShortPauses shortPauses;

const QByteArray kUsersOwn = "the user's own file";

// One run's folders, host and settings; results go to "out" unless a test says otherwise.
struct RunBench {
    RunBench()
    {
        options.scope.mode = RunMode::Edit;
        options.scope.outputFolder = Path("out/");
    }

    ~RunBench()
    {
        if (!mounted.isEmpty())
            ::umount2(QFile::encodeName(mounted).constData(), MNT_DETACH);
    }

    QString Path(const QString& relative) const { return folders.Path(relative); }

    // A real clip in the folder; with its grid row unless `inGrid` is false.
    bool AddClip(const QString& folder, const QString& name, const QString& extension = "mp4",
                 double seconds = 2, bool inGrid = true)
    {
        ClipSpec spec;
        spec.seconds = seconds;
        spec.videoBitRate = QStringLiteral("1500k");
        if (!MakeClip(Path(folder) + QLatin1Char('/') + name + QLatin1Char('.') + extension, spec))
            return false;
        if (inGrid)
            host.AddRow(name, extension, Path(folder), "160", "120", QString::number(seconds), "1500");
        return true;
    }

    bool WriteFile(const QString& relative, const QByteArray& content = kUsersOwn) const
    {
        QFile file(Path(relative));
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

    QByteArray Content(const QString& relative) const
    {
        QFile file(Path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void TickSpeed()
    {
        options.speed = true;
        options.derived.speedFilterArgs = {"-filter_complex", "[0:v]setpts=0.5*PTS[v];[0:a]atempo=2.0[a]",
                                   "-map", "[v]", "-map", "[a]"};
    }

    // A small file system of its own at the folder; false where this user may not mount.
    bool MountTmpfs(const QString& relative, unsigned long flags, const char* size)
    {
        const QString folder = Path(relative);
        const QByteArray data = QByteArray("size=") + size;
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", flags, data.constData()) != 0)
            return false;
        mounted = folder;
        return true;
    }

    QString Status() const { return host.Cell(1, kColumnStatus); }

    test::RunFolders folders;
    RecordingRunHost host{VANTREL_TEST_PROGRAM_DIR, Path("data"), Path("scratch")};
    RunSettings options;
    QString mounted;
};

TEST(UserFilesTest, NumberedNamesAndSpeedWorkFilesNeverLandOnAUsersFile)
{
    // The results go beside their sources, where the user keeps clip(1).mp4 and Tmp.mp4.
    RunBench bench;
    ASSERT_TRUE(bench.AddClip("in", "clip"));
    ASSERT_TRUE(bench.WriteFile("in/clip(1).mp4"));
    ASSERT_TRUE(bench.WriteFile("in/Tmp.mp4"));
    bench.options.scope.outputFolder = bench.Path("in/");
    bench.TickSpeed();
    bench.options.timeCut.on = true;
    bench.options.timeCut.head = ReadTypedNumber("0");
    bench.options.timeCut.tail = ReadNumber("0");
    bench.options.scope.editCount = 1;
    RunPlainEdit(bench.host, bench.options);
    EXPECT_TRUE(bench.Status().startsWith("Ok!")) << bench.Status().toStdString();
    EXPECT_NEAR(ProbeMedia(bench.Path("in/clip(2).mp4")).duration, 1, 0.3);
    EXPECT_EQ(bench.Content("in/clip(1).mp4"), kUsersOwn);
    EXPECT_EQ(bench.Content("in/Tmp.mp4"), kUsersOwn);
    EXPECT_FALSE(QFileInfo::exists(bench.Path("in/Tmp(1).mp4")));
    EXPECT_NEAR(ProbeMedia(bench.Path("in/clip.mp4")).duration, 2, 0.2);
}

TEST(UserFilesTest, ARowNamedAfterTheIntroLeavesTheIntroIntact)
{
    RunBench bench;
    ASSERT_TRUE(bench.AddClip("out", "intro", "mp4", 1, false));
    const QByteArray intro = bench.Content("out/intro.mp4");
    ASSERT_TRUE(bench.AddClip("in", "intro"));
    bench.options.intro.on = true;
    bench.options.intro.file = bench.Path("out/intro.mp4");
    RunFrameEdit(bench.host, bench.options);
    EXPECT_TRUE(bench.Status().startsWith("Ok！")) << bench.Status().toStdString();
    EXPECT_EQ(bench.Content("out/intro.mp4"), intro);
    EXPECT_NEAR(ProbeMedia(bench.Path("out/intro(1).mp4")).duration, 3, 0.3);
}

TEST(UserFilesTest, AFailedPictureWatermarkRowLeavesNoWorkFile)
{
    RunBench bench;
    ASSERT_TRUE(bench.AddClip("in", "clip"));
    // A picture that cannot be read: the watermark pass writes an empty work file and fails.
    ASSERT_TRUE(bench.WriteFile("in/logo.png"));
    bench.options.pictureWatermark.on = true;
    bench.options.pictureWatermark.picture = bench.Path("in/logo.png");
    bench.options.scope.editCount = 1;
    RunPlainEdit(bench.host, bench.options);
    EXPECT_TRUE(bench.Status().startsWith("失败!0；")) << bench.Status().toStdString();
    EXPECT_EQ(QDir(bench.Path("data")).entryList({"*.mp4"}, QDir::Files), QStringList());
    EXPECT_EQ(QDir(bench.Path("out")).entryList(QDir::Files), QStringList());
}

// How a row is made to fail (false: this machine cannot set the case up), and the cause the
// status bar is to give.
struct FailureCase {
    const char* name;
    std::function<bool(RunBench&)> arrange;
    const char* cause;
};

TEST(UserFilesTest, AFailedRowSaysWhyInTheStatusBar)
{
    const std::vector<FailureCase> cases = {
        {"output folder gone", [](RunBench& b) { b.options.scope.outputFolder = b.Path("gone/"); return true; },
         "输出文件夹不存在："},
        {"output folder read-only",
         [](RunBench& b) {
             if (::geteuid() != 0)
                 return QFile::setPermissions(b.Path("out"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
             return b.MountTmpfs("out", MS_RDONLY, "1m");
         },
         "输出文件夹不可写："},
        {"output disk full", [](RunBench& b) { return b.MountTmpfs("out", 0, "16k"); }, "磁盘空间已满："},
        {"name too long for the file system",
         [](RunBench& b) {
             // A legal source name of 255 bytes, one byte too long with ".mp4".
             const QString name(252, QLatin1Char('n'));
             b.host.grid[1][kColumnName] = name;
             b.host.grid[1][kColumnExtension] = QStringLiteral("ts");
             return b.AddClip("in", name, "ts", 2, false);
         },
         "文件名过长（256字节，文件系统上限255字节）："},
        {"output path longer than the system allows",
         [](RunBench& b) {
             QString folder = b.Path("out/");
             while (QFile::encodeName(folder).size() < PATH_MAX)
                 folder += QString(200, QLatin1Char('d')) + QLatin1Char('/');
             b.options.scope.outputFolder = folder;
             return true;
         },
         "文件名过长（"},
        {"source gone, with a time cut",
         [](RunBench& b) {
             b.options.timeCut.on = true;
             return QFile::remove(b.Path("in/clip.mp4"));
         },
         "源视频无法读取："},
        {"source gone, in subtitle mode",
         [](RunBench& b) {
             b.options.scope.mode = RunMode::Subtitles;
             b.options.subtitles.files = {b.Path("in/clip.srt")};
             return b.WriteFile("in/clip.srt", "1\n00:00:00,000 --> 00:00:01,000\nHi\n")
                    && QFile::remove(b.Path("in/clip.mp4"));
         },
         "源视频无法读取："},
        {"source no video", [](RunBench& b) { return b.WriteFile("in/clip.mp4", QByteArray(4096, 'x')); },
         "源文件不是可读的视频："},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunBench bench;
        bench.options.scope.editCount = 1;
        bench.options.rotation.on = true; // re-encodes, so that a full disk fills during the job
        ASSERT_TRUE(bench.AddClip("in", "clip"));
        if (!c.arrange(bench)) {
            std::cout << "[  SKIPPED ] " << c.name << ": this machine cannot set it up\n";
            continue;
        }
        RunPlainEdit(bench.host, bench.options);
        EXPECT_TRUE(bench.Status().startsWith("失败!")) << bench.Status().toStdString();
        const QString closing = QStringLiteral("状态：处理完毕！第1行失败：") + QString::fromUtf8(c.cause);
        EXPECT_TRUE(bench.host.statusText.startsWith(closing)) << bench.host.statusText.toStdString();
    }
}

TEST(UserFilesTest, AFailedFrameItemSaysWhyToo)
{
    {
        RunBench bench;
        ASSERT_TRUE(bench.AddClip("in", "clip"));
        bench.options.scope.outputFolder = bench.Path("gone/");
        RunFrameEdit(bench.host, bench.options);
        EXPECT_TRUE(bench.Status().startsWith("失败！")) << bench.Status().toStdString();
        EXPECT_EQ(bench.host.statusText, "状态：处理完毕！第1行失败：输出文件夹不存在：" + bench.Path("gone"));
    }
    // Collected while it could not be read, so without a size.
    RunBench bench;
    bench.host.AddRow("clip", "mp4", bench.Path("in"), "", "", "", "");
    RunFrameEdit(bench.host, bench.options);
    EXPECT_EQ(bench.Status(), "视频尺寸异常，忽略处理！");
    EXPECT_EQ(bench.host.statusText, "状态：处理完毕！第1行失败：源视频无法读取：" + bench.Path("in/clip.mp4"));
}

} // namespace
} // namespace vantrel
