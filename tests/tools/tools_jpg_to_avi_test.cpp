// The JPEG-to-AVI tool of the program folder: numbered frames copied unchanged, in number
// order, into an MJPEG AVI; a clean failure with a message for anything it cannot use.

#include "support/media_fixtures.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// What one run of the tool left behind. A crash gives -1, which keeps it apart from the exit code
// 1 that the tool uses for a refusal.
struct ToolResult {
    int exitCode = -1;
    QString error;
};

ToolResult RunJpgToAvi(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(VANTREL_TEST_PROGRAM_DIR "/JpgToAvi"), arguments);
    process.waitForFinished(kToolHangMs);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The AVI's frames copied out again as back/000001.jpg ...
bool CopyFramesOut(const QString& avi, const QString& folder)
{
    QDir().mkpath(folder);
    QProcess copy;
    // "-c copy" writes the stored JPEG data out without decoding it, which is what makes a byte
    // comparison with the source frames possible. The output numbering starts at 1, so 000001.jpg
    // is the AVI's first frame; -nostdin keeps ffmpeg from reading the test's input.
    copy.start(QStringLiteral("ffmpeg"), {"-loglevel", "error", "-nostdin", "-y", "-i", avi, "-c", "copy", "-f",
                                          "image2", folder + "/%06d.jpg"});
    return copy.waitForFinished(kToolHangMs) && copy.exitCode() == 0;
}

// Gives each test a new folder with 100 JPEG frames of 160x120, so a test may rename frames or add
// files without affecting the others.
class JpgToAviTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("frames")));
        ASSERT_TRUE(MakeJpegFrames(Frames(), 100, 160, 120));
    }

    // Has no trailing slash; the tests pass the folder to the tool both with and without one.
    QString Frames() const { return dir_.path() + QStringLiteral("/frames"); }
    QString Path(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }

    QTemporaryDir dir_;
};

TEST_F(JpgToAviTest, CopiesTheFramesInNumberOrderWithoutReencoding)
{
    const QString avi = Path("out put.avi");
    // The arguments are folder, frame count, rate in tenths of a frame per second, width, height
    // and output file. The space in the output name checks that the path survives as one argument.
    const ToolResult result = RunJpgToAvi({Frames() + QLatin1Char('/'), "100", "250", "160", "120", avi});
    ASSERT_EQ(result.exitCode, 0) << result.error.toStdString();

    const ProbedMedia probed = ProbeMedia(avi);
    EXPECT_EQ(probed.width, 160);
    EXPECT_EQ(probed.height, 120);
    EXPECT_DOUBLE_EQ(probed.frameRate, 25); // 250 tenths of a frame per second
    EXPECT_EQ(CountVideoFrames(avi), 100);
    // The partial file must not remain after a success either.
    EXPECT_FALSE(QFile::exists(avi + ".partial"));

    // The frames come back byte for byte, in their order.
    ASSERT_TRUE(CopyFramesOut(avi, Path("back")));
    // First, second, middle and last frame: a shift or swap near the start or a wrong end would
    // show in one of them.
    for (const char* frame : {"000001.jpg", "000002.jpg", "000050.jpg", "000100.jpg"})
        EXPECT_EQ(Contents(Path("back/") + frame), Contents(Frames() + QLatin1Char('/') + frame)) << frame;
}

TEST_F(JpgToAviTest, TakesTheFirstFramesByNumberNotByName)
{
    // Nine digits sort after six by name but not by number; a stray file is left out.
    QFile::rename(Frames() + "/000100.jpg", Frames() + "/000000101.jpg");
    QFile stray(Frames() + "/notes.txt");
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("not a frame");
    stray.close();

    const QString avi = Path("out.avi");
    // Frames 1 to 99 and 101 make exactly the 100 asked for, so this passes only if the gap at 100
    // is accepted and notes.txt does no harm.
    ASSERT_EQ(RunJpgToAvi({Frames(), "100", "250", "160", "120", avi}).exitCode, 0);
    ASSERT_TRUE(CopyFramesOut(avi, Path("back")));
    // As text "000000101" comes before "000001", so an order by name would put the renamed frame
    // first. By number it is the last, the hundredth frame of the AVI.
    EXPECT_EQ(Contents(Path("back/000001.jpg")), Contents(Frames() + "/000001.jpg"));
    EXPECT_EQ(Contents(Path("back/000100.jpg")), Contents(Frames() + "/000000101.jpg"));
    // Asking for fewer frames than the folder holds is allowed. The output path is reused, so a
    // count of 3 also shows that the earlier 100-frame file was replaced.
    ASSERT_EQ(RunJpgToAvi({Frames(), "3", "250", "160", "120", avi}).exitCode, 0);
    EXPECT_EQ(CountVideoFrames(avi), 3);
}

// 160x120 frames in a 322x182 AVI: 242x182 in the middle, black on both sides, not stretched.
TEST_F(JpgToAviTest, FitsFramesOfAnotherShapeInsideTheOutputSize)
{
    const QString avi = Path("intro.avi");
    // The height limits the scale: 182/120 is about 1.52, while 322/160 is about 2.01. The width
    // becomes 160 * 182 / 120, about 242, which leaves (322 - 242) / 2 = 40 black columns on each
    // side.
    ASSERT_EQ(RunJpgToAvi({Frames(), "10", "250", "322", "182", avi}).exitCode, 0);
    const ProbedMedia probed = ProbeMedia(avi);
    EXPECT_EQ(probed.width, 322);
    EXPECT_EQ(probed.height, 182);
    ASSERT_TRUE(CopyFramesOut(avi, Path("back")));
    const QImage frame(Path("back/000010.jpg"));
    EXPECT_EQ(frame.size(), QSize(322, 182));
    // The strips are 36 wide rather than 40 to stay clear of the blurred edge: the picture covers
    // columns 40 to 281, and the right strip starts at 286.
    QImage black(36, 182, QImage::Format_RGB32);
    black.fill(Qt::black);
    EXPECT_LT(MeanGreyDifference(frame.copy(0, 0, 36, 182), black), 3);
    EXPECT_LT(MeanGreyDifference(frame.copy(286, 0, 36, 182), black), 3);
    const QImage source = QImage(Frames() + "/000010.jpg").scaled(242, 182);
    // Column 50 of the output is column 10 of the scaled picture, as the picture starts at 40; the
    // 222 columns leave out 10 at either side. These frames were scaled and encoded again, so the
    // test allows a mean difference below 12 instead of asking for equal bytes.
    EXPECT_LT(MeanGreyDifference(frame.copy(50, 0, 222, 182), source.copy(10, 0, 222, 182)), 12);
}

TEST_F(JpgToAviTest, FailsCleanlyOnWhatItCannotUse)
{
    QFile notJpeg(Path("bad/000001.jpg"));
    // The folder has to exist before the open below, because QFile creates files but no folders;
    // the QFile above only holds the path until then.
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("bad")));
    ASSERT_TRUE(notJpeg.open(QIODevice::WriteOnly));
    notJpeg.write("this is no picture");
    notJpeg.close();

    // what labels a failed check, and message is a piece of the error output that must appear, so
    // the wording around it may change.
    struct Case { const char* what; QStringList arguments; const char* message; };
    const QString avi = Path("out.avi");
    // Apart from the last row, which stops after two arguments, each row spoils a single argument
    // and keeps the rest usable, so the expected message can be traced to that one. The second row
    // asks for 101 frames where the folder has 100.
    const Case cases[] = {
        {"missing folder", {Path("nowhere/"), "100", "250", "160", "120", avi}, "does not exist"},
        {"too few frames", {Frames(), "101", "250", "160", "120", avi}, "100 numbered frames, 101"},
        {"not a JPEG", {Path("bad"), "1", "250", "160", "120", avi}, "is not a JPEG picture"},
        {"output folder missing", {Frames(), "100", "250", "160", "120", Path("nowhere/out.avi")}, "cannot be written"},
        {"count not a number", {Frames(), "many", "250", "160", "120", avi}, "positive whole number"},
        {"arguments missing", {Frames(), "100"}, "usage"},
    };
    for (const Case& c : cases) {
        const ToolResult result = RunJpgToAvi(c.arguments);
        // Exactly 1 is expected, so neither a success nor a crash, reported as -1, passes for a
        // refusal.
        EXPECT_EQ(result.exitCode, 1) << c.what;
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.message))) << c.what << ": " << result.error.toStdString();
        // The rows share this path, so a file left behind by one would also fail the rows after
        // it.
        EXPECT_FALSE(QFile::exists(avi)) << c.what;
        EXPECT_FALSE(QFile::exists(avi + ".partial")) << c.what;
    }
}

} // namespace
} // namespace vantrel
