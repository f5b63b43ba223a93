// The scratch folder helper: it empties and recreates folders of the Merg tree and never
// reaches outside it.

#include "runs/scratch_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(ScratchFolder, RecreatesEmptyAndStaysInsideTheTree)
{
    QTemporaryDir root;
    const QString r = root.path() + "/";
    Touch(r + "Merg/Images/old.jpg");
    Touch(r + "Merg/Tmp.mp4");
    Touch(r + "keep/precious.mp4");
    ASSERT_TRUE(QFile::link(r + "keep", r + "Merg/Images/link"));

    EXPECT_EQ(RecreateScratchFolder(r, "Images"), r + "Merg/Images/");
    EXPECT_TRUE(QDir(r + "Merg/Images").isEmpty());
    EXPECT_TRUE(QFile::exists(r + "Merg/Tmp.mp4"));
    EXPECT_TRUE(QFile::exists(r + "keep/precious.mp4")); // the link went, not what it named

    EXPECT_FALSE(DeleteScratchFolder(r, "../keep"));
    EXPECT_FALSE(DeleteScratchFolder(QString(), "Images"));
    EXPECT_TRUE(QFile::exists(r + "keep/precious.mp4"));

    EXPECT_TRUE(DeleteScratchFolder(r));
    EXPECT_FALSE(QFileInfo::exists(r + "Merg"));
    EXPECT_EQ(ScratchPath(root.path(), "NewSize.mp4"), r + "Merg/NewSize.mp4");
}

} // namespace
} // namespace vantrel
