// Output names within one run: never an input, never another row's result, never a user's file.

#include "runs/direct/plain_output_paths.h"
#include "runs/output_names.h"

#include "runs/run_settings.h"
#include "support/qt_printers.h"
#include "support/recording_run_host.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

class RunOutputNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        folder_ = dir_.path() + QStringLiteral("/");
    }

    QString Make(const QString& relative, const QByteArray& content = "x")
    {
        const QString path = folder_ + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QTemporaryDir dir_;
    QString folder_;
};

TEST_F(RunOutputNamesTest, RowsOfOneRunNeverShareAnOutputOrHitASource)
{
    // clip.avi, clip.mov and two clip.mp4 from different folders, with the output folder being
    // one of the source folders, where clip(1).mp4 is a source too.
    const QStringList sources = {Make("clip.avi"), Make("clip.mov"), Make("a/clip.mp4"),
                                 Make("b/clip.mp4"), Make("b/clip(1).mp4")};
    const QString out = folder_ + QStringLiteral("b/");
    RunOutputNames names(sources);
    EXPECT_EQ(PlainOutputPath(names, out, "clip"), out + "clip(2).mp4");
    EXPECT_EQ(PlainOutputPath(names, out, "clip"), out + "clip(3).mp4");
    EXPECT_EQ(PlainOutputPath(names, out, "other"), out + "other.mp4");
    // The same folder written another way names the same files.
    EXPECT_EQ(names.Claim(folder_ + "./b/../b/other.mp4"), folder_ + "./b/../b/other(1).mp4");

    // A new run starts afresh: earlier results are not its own.
    RunOutputNames next(sources);
    EXPECT_EQ(PlainOutputPath(next, out, "clip"), out + "clip(2).mp4");
}

TEST_F(RunOutputNamesTest, ClaimKeepsAnEarlierResultsNameAndRemovesNothing)
{
    const QString source = Make("clip.mp4", "source");
    const QString users = Make("clip(1).mp4", "the user's own");
    const QString earlier = Make("out/clip.mp4", "left by an earlier run");
    RunOutputNames names({source});
    // The name that moves aside from an input never lands on an existing file.
    EXPECT_EQ(names.Claim(folder_ + "clip.mp4"), folder_ + "clip(2).mp4");
    EXPECT_TRUE(QFile::exists(source));
    EXPECT_TRUE(QFile::exists(users));
    // A run into the same folder again gets the same name; only the accepted result replaces it.
    EXPECT_EQ(names.Claim(earlier), earlier);
    EXPECT_TRUE(QFile::exists(earlier));
}

TEST_F(RunOutputNamesTest, EveryFileTheOptionsNameIsAnInput)
{
    RecordingRunHost host(folder_, folder_, folder_);
    host.sourcePaths = {Make("in/a.mp4")};
    RunSettings options;
    options.intro.file = Make("intro.mp4");
    options.background.picture = Make("back.jpg");
    options.pictureWatermark.picture = Make("logo.png");
    options.subtitles.files = {Make("a.srt")};
    options.pictureWatermark.pictures = {Make("logo2.png")};
    options.background.pictures = {Make("back2.gif")};
    options.merge.groups = {Make("m/one.mp4") + '\t' + Make("m/two.mp4") + '\t'};
    const QStringList expected = {host.sourcePaths[0], options.intro.file, options.background.picture, options.pictureWatermark.picture,
                                  options.subtitles.files[0], options.pictureWatermark.pictures[0], options.background.pictures[0],
                                  folder_ + "m/one.mp4", folder_ + "m/two.mp4"};
    EXPECT_EQ(RunInputFiles(host, options), expected);
    // The labels' placeholders name no file.
    EXPECT_EQ(RunInputFiles(host, RunSettings()), host.sourcePaths);
}

TEST_F(RunOutputNamesTest, WorkFileAvoidsInputsResultsAndExistingFilesWithoutReservingItself)
{
    RunOutputNames names({Make("Tmp.avi")});
    // A row named after Tmp.avi owns Tmp.mp4: no later row's work file may replace it.
    const QString tmpRow = PlainOutputPath(names, folder_, "Tmp");
    EXPECT_EQ(tmpRow, folder_ + "Tmp.mp4");
    EXPECT_EQ(names.Avoiding(folder_ + "Tmp.mp4"), folder_ + "Tmp(1).mp4");
    PlainOutputPath(names, folder_, "b");
    EXPECT_EQ(names.Avoiding(folder_ + "Tmp.mp4"), folder_ + "Tmp(1).mp4");

    RunOutputNames fresh({});
    PlainOutputPath(fresh, folder_, "b");
    EXPECT_EQ(fresh.Avoiding(folder_ + "Tmp.mp4"), folder_ + "Tmp.mp4");
    EXPECT_EQ(PlainOutputPath(fresh, folder_, "Tmp"), folder_ + "Tmp.mp4");

    // A user's Tmp.mp4 and Tmp(1).mp4, and a link that points nowhere, are never work files.
    const QString sub = folder_ + "sub/";
    Make("sub/Tmp.mp4");
    Make("sub/Tmp(1).mp4");
    ASSERT_TRUE(QFile::link(folder_ + "nowhere", sub + "Tmp(2).mp4"));
    EXPECT_EQ(fresh.Avoiding(sub + "Tmp.mp4"), sub + "Tmp(3).mp4");
}

} // namespace
} // namespace vantrel
