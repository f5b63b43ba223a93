/*
 * Drives background and watermark jobs through the scenario driver and checks the resulting MP4.
 * The shared clips are made once, while every test gets its own work folder for pictures, data and
 * output. Background, PictureWatermark and TextWatermark only build command lists; Start places
 * them between collecting the source and pressing the start button, and RunAccepted judges the
 * file that comes out.
 */
#include "support/watermark_scenario.h"

#include "support/file_contents.h"
#include "support/media_fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

namespace vantrel::test {

const WatermarkClips& WatermarkClips::Get()
{
    // Built at the first call and shared by later ones; the clips' folder goes away when the
    // program exits.
    static const WatermarkClips clips;
    return clips;
}

WatermarkClips::WatermarkClips()
{
    ClipSpec spec;
    spec.width = 320;
    spec.height = 240;
    spec.videoBitRate = QStringLiteral("1500k");
    spec.seconds = 4;
    mp4 = dir.filePath(QStringLiteral("clip 'one'.mp4"));
    // MakeClip stands before "&& made" so that the remaining clips are still attempted after a
    // failure, while one failure keeps made false.
    made = MakeClip(mp4, spec) && made;
    silent = dir.filePath(QStringLiteral("silent.mp4"));
    spec.audio = false;
    made = MakeClip(silent, spec) && made;
    avi = dir.filePath(QStringLiteral("片段.avi"));
    // The same spec serves all three clips, so the sound switched off for the silent one has to
    // come back on here.
    spec.audio = true;
    spec.codec = QStringLiteral("mpeg4");
    made = MakeClip(avi, spec) && made;
}

QImage SourceFrame()
{
    static const QImage frame = DecodeFrame(WatermarkClips::Get().mp4, 1);
    return frame;
}

void WatermarkScenario::SetUp()
{
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without its
    // clips or folder.
    ASSERT_TRUE(WatermarkClips::Get().made);
    ASSERT_TRUE(work.isValid());
    // The trailing slash is needed: Output appends the file name directly.
    out = work.path() + QStringLiteral("/out 输出/");
    ASSERT_TRUE(QDir().mkpath(out));
}

QString WatermarkScenario::Picture(const QString& name, int width, int height, const QColor& colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    const QString path = work.filePath(name);
    EXPECT_TRUE(image.save(path));
    return path;
}

QString WatermarkScenario::HalvesPicture()
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(Qt::black);
    // The unnamed painter is destroyed at the end of this statement, so painting has finished
    // before the image is saved.
    QPainter(&image).fillRect(160, 0, 160, 240, Qt::white);
    const QString path = work.filePath(QStringLiteral("halves.png"));
    EXPECT_TRUE(image.save(path));
    return path;
}

QStringList WatermarkScenario::Background(const QString& picture, bool blur)
{
    return {Cmd({"files", picture}), Cmd({"set", "ChAddBack", "1"}), Cmd({"set", "ChBlur", blur ? "1" : "0"})};
}

QStringList WatermarkScenario::PictureWatermark(const QString& picture, bool zoom)
{
    return {Cmd({"files", picture}), Cmd({"set", "ChAddTokens", "1"}), Cmd({"set", "ChZoom", zoom ? "1" : "0"}),
            Cmd({"set", "CmbSYPic", QString::number(kTopLeft)})};
}

QStringList WatermarkScenario::TextWatermark(const QString& text, int position)
{
    return {Cmd({"set", "ChAddTxt", "1"}), Cmd({"set", "TSY", text}),
            Cmd({"set", "CmbPosSY", QString::number(position)}), Cmd({"set", "ChFrames", "0"}),
            Cmd({"set", "CmbColor", QString::number(kMagentaIndex)})};
}

ScenarioResult WatermarkScenario::Start(const QString& source, const QStringList& options)
{
    QStringList commands = {Cmd({"set", "OptEdit", "1"}), Cmd({"files", source}), Cmd({"click", "CmdAdd"}),
                            Cmd({"set", "LOutDir", out}), Cmd({"set", "ChFrames", "0"})};
    // The answer is given before the click that needs it, and the dump follows the click because
    // RowStatusOf reads its grid lines.
    commands << options << Cmd({"set", "ChFrames", "0"}) << Cmd({"answer", "no"}) << Cmd({"click", "CmdDo"})
             << Cmd({"dump"});
    // The empty program folder selects the build's own. Data and scratch lie in work, so they
    // outlive the driver's temporary folder.
    return RunScenario(commands, {QString(), work.path() + QStringLiteral("/data/"), work.path() + QStringLiteral("/")});
}

QString WatermarkScenario::Output(const QString& source) const
{
    // Only the last suffix is replaced: "片段.avi" becomes "片段.mp4" in the output folder.
    return out + QFileInfo(source).completeBaseName() + ".mp4";
}

QImage WatermarkScenario::RunAccepted(const QString& source, const QStringList& options, double duration)
{
    const QByteArray before = FileHash(source);
    const auto result = Start(source, options);
    // These checks are EXPECTs because GoogleTest's ASSERT macros need a function returning void,
    // and this one returns an image.
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    EXPECT_TRUE(RowStatusOf(result, 1).startsWith(QStringLiteral("Ok!")))
        << result.lines.join("\n").toStdString() << result.errors.toStdString();
    const ProbedMedia media = ProbeMedia(Output(source));
    EXPECT_EQ(media.width, 320);
    EXPECT_EQ(media.height, 240);
    // With the default of 4 seconds, lengths from 3.4 to 4.6 pass.
    EXPECT_NEAR(media.duration, duration, 0.6);
    EXPECT_EQ(FileHash(source), before) << "the source never changes";
    return DecodeFrame(Output(source), 1);
}

} // namespace vantrel::test
