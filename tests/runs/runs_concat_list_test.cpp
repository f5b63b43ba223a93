/*
 * Checks the list file that joins clips through ffmpeg's concat input, from the text of one line,
 * through the bytes on disk and the refused writes, to a real join. The exact strings pin the
 * quoting and the CRLF ends, and the last test shows that ffmpeg reads such a list.
 */
#include "runs/concat_list.h"
#include "support/file_contents.h"
#include "support/media_fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::FileBytes;

TEST(ConcatListLine, QuotesEveryPathAsTheToolReadsIt)
{
    // Backslashes and double quotes stay as they are inside single quotes. Only an apostrophe
    // closes the quote, follows escaped and reopens it, so it's becomes it'\''s.
    const struct {
        QString path;
        QString line;
    } cases[] = {
        {"/w/Merg/0.mp4", "file '/w/Merg/0.mp4'\r\n"},
        {"/a b/c  d.mp4", "file '/a b/c  d.mp4'\r\n"},
        {"/it's/x.mp4", "file '/it'\\''s/x.mp4'\r\n"},
        {"/''/x.mp4", "file '/'\\'''\\''/x.mp4'\r\n"},
        {"/视频/片段 1.mp4", "file '/视频/片段 1.mp4'\r\n"},
        {"/back\\slash \"q\".mp4", "file '/back\\slash \"q\".mp4'\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConcatListLine(c.path), c.line) << c.path.toStdString();
}

TEST(WriteConcatList, WritesUtf8LinesWithTheChosenEnd)
{
    QTemporaryDir dir;
    const QString list = dir.filePath("List.txt");
    ASSERT_TRUE(WriteConcatList(list, {"/a/0.mp4", "/视频/1.mp4"}));
    EXPECT_EQ(FileBytes(list), QString("file '/a/0.mp4'\r\nfile '/视频/1.mp4'\r\n").toUtf8());
    // Writing to the same path again also shows that the old two lines are replaced, not added to.
    ASSERT_TRUE(WriteConcatList(list, {"/a/0.mp4"}, ConcatListEnd::ExtraEmptyLine));
    EXPECT_EQ(FileBytes(list), QByteArray("file '/a/0.mp4'\r\n\r\n"));
}

TEST(WriteConcatList, RefusesALineBreakAndLeavesNoStaleList)
{
    QTemporaryDir dir;
    const QString list = dir.filePath("List.txt");
    ASSERT_TRUE(WriteConcatList(list, {"/old/0.mp4"}));
    // One bad path refuses the whole list, and the list written just before must go too, or a
    // later join could use the old clips.
    EXPECT_FALSE(WriteConcatList(list, {"/a/0.mp4", "/b\nfile '/etc/passwd'.mp4"}));
    EXPECT_FALSE(QFile::exists(list));
    EXPECT_FALSE(WriteConcatList(dir.filePath("missing/List.txt"), {"/a/0.mp4"}));
}

// The list must hold paths with blanks, apostrophes and Chinese characters for the real tool.
TEST(WriteConcatList, TheMediaToolJoinsTheListedAwkwardPaths)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("it's a 文件夹");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList parts{folder + "/one 'quoted'.mp4", folder + "/二.mp4"};
    ClipSpec oneSecond;
    oneSecond.seconds = 1;
    for (const QString& part : parts)
        ASSERT_TRUE(MakeClip(part, oneSecond));
    const QString list = dir.filePath("List.txt");
    ASSERT_TRUE(WriteConcatList(list, parts, ConcatListEnd::ExtraEmptyLine));

    const QString joined = dir.filePath("joined.mp4");
    QProcess tool;
    // Without "-safe 0" the concat input rejects absolute paths like these.
    tool.start("ffmpeg", {"-v", "error", "-f", "concat", "-safe", "0", "-i", list, "-y", "-c",
                          "copy", joined});
    ASSERT_TRUE(tool.waitForFinished(kToolHangMs));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    // Two one-second clips give about 2.0; a join that lost one would give about 1.0.
    EXPECT_NEAR(ProbeMedia(joined).duration, 2.0, 0.2);
}

} // namespace
} // namespace vantrel
