/*
 * Checks DeleteFolderTree on real folders inside temporary directories. The tests cover a whole
 * tree with hidden and read-only files, symbolic links inside the tree and as the argument itself,
 * and paths that must be refused. Each one also looks at what has to survive, such as the parent
 * folder or a link's target.
 */
#include "services/folder_deletion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Creates the parent folders too. A failed assertion here only leaves the helper; the calling test
// goes on.
void MakeFile(const QString& path)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

TEST(ServicesFolderDeletion, DeletesAFolderTreeAtOnce)
{
    QTemporaryDir dir;
    const QString merg = dir.filePath("Merg");
    MakeFile(merg + "/Head/000001.jpg");
    MakeFile(merg + "/List.txt");
    MakeFile(merg + "/.hidden");
    QFile(merg + "/List.txt").setPermissions(QFile::ReadOwner); // read-only files go too

    EXPECT_TRUE(DeleteFolderTree(merg + "/"));
    EXPECT_FALSE(QFileInfo::exists(merg));
    EXPECT_TRUE(QFileInfo::exists(dir.path()));
    EXPECT_FALSE(DeleteFolderTree(merg)); // nothing left to delete
}

TEST(ServicesFolderDeletion, LinksAreRemovedNotFollowed)
{
    QTemporaryDir dir;
    const QString kept = dir.filePath("kept");
    MakeFile(kept + "/source.mp4");
    MakeFile(dir.filePath("Merg/part.mp4"));
    ASSERT_TRUE(QFile::link(kept, dir.filePath("Merg/link-to-kept")));
    ASSERT_TRUE(QFile::link(kept, dir.filePath("top-link")));

    EXPECT_TRUE(DeleteFolderTree(dir.filePath("top-link")));
    EXPECT_TRUE(DeleteFolderTree(dir.filePath("Merg")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Merg")));
    // isSymLink looks at the link itself, whereas exists() would follow it to its target.
    EXPECT_FALSE(QFileInfo(dir.filePath("top-link")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(kept + "/source.mp4"));
}

TEST(ServicesFolderDeletion, RefusesDangerousPaths)
{
    QTemporaryDir dir;
    MakeFile(dir.filePath("Merg/a.mp4"));
    const QString home = QDir::homePath();
    // Root and home appear in several spellings; home + "/../" + its own name leads back to home,
    // so comparing plain text would not catch it. The last case is home's parent.
    const QString cases[] = {"", "/", "//", "/.", home, home + "/", home + "/../" + QDir(home).dirName(),
                             QFileInfo(home).path()};
    for (const QString& source : cases)
        EXPECT_FALSE(DeleteFolderTree(source)) << source.toStdString();
    EXPECT_TRUE(QFileInfo::exists(home));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Merg/a.mp4")));
}

} // namespace
} // namespace vantrel
