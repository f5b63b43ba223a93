// The program folder's archiver: unpacking by content with folders over existing files, the
// path-safety refusals, broken archives, and the program's command line and exit status.

#include "support/archive_fixtures.h"
#include "support/qt_printers.h"
#include "tools/winrar/archive_unpack.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {
namespace {

using test::ArchiveEntry;

void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

class Archiver : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(target));
        WriteFile(target + "/Vantrel", "old editor");
        QFile::setPermissions(target + "/Vantrel", QFile::ReadOwner | QFile::WriteOwner
                                                       | QFile::ExeOwner);
        WriteFile(target + "/keep.txt", "not in the archive");
        WriteFile(target + "/docs/readme.txt", "old readme");
    }

    QString Archive(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("install"));
};

const QList<ArchiveEntry> kUpdate = {
    ArchiveEntry::File("Vantrel", "new editor", 0755),
    ArchiveEntry::Folder("docs/"),
    ArchiveEntry::File("docs/readme.txt", "new readme"),
    ArchiveEntry::File("lib/sub/deep.bin", QByteArray(70000, 'x')),
    ArchiveEntry::Folder("empty/"),
    ArchiveEntry::Symlink("bin/tool", "../lib/sub/deep.bin"),
};

TEST_F(Archiver, UnpacksEveryFormatWithItsFoldersOverExistingFiles)
{
    struct Format {
        const char* name;
        const char* format;
        const char* filter;
    };
    const Format formats[] = {{"update.zip", "zip", ""},
                              {"update.7z", "7zip", ""},
                              {"update.tar", "gnutar", ""},
                              {"update.tgz", "gnutar", "gzip"},
                              {"update.rar", "zip", ""}}; // the name says nothing: content counts
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        SetUp();
        ASSERT_TRUE(test::WriteArchive(Archive(f.name), f.format, f.filter, kUpdate));
        const UnpackResult result = UnpackArchive(Archive(f.name), target);
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        const QMap<QString, QByteArray> after = test::FolderSnapshot(target);
        EXPECT_EQ(after.keys(),
                  (QStringList{"Vantrel", "bin", "bin/tool", "docs", "docs/readme.txt", "empty",
                               "keep.txt", "lib", "lib/sub", "lib/sub/deep.bin"}));
        EXPECT_EQ(after.value("Vantrel"), "new editor");
        EXPECT_EQ(after.value("docs/readme.txt"), "new readme");
        EXPECT_EQ(after.value("keep.txt"), "not in the archive");
        EXPECT_EQ(after.value("lib/sub/deep.bin"), QByteArray(70000, 'x'));
        EXPECT_EQ(after.value("bin/tool"), "-> " + QFile::encodeName(target) + "/lib/sub/deep.bin");
        EXPECT_TRUE(QFileInfo(target + "/Vantrel").isExecutable());
        QDir(target).removeRecursively();
    }
}

TEST_F(Archiver, ReplacesARunningProgramByANewFile)
{
    const int old = ::open(QFile::encodeName(target + "/Vantrel").constData(), O_RDONLY);
    ASSERT_GE(old, 0);
    ASSERT_TRUE(test::WriteArchive(Archive("u.zip"), "zip", "", kUpdate));
    ASSERT_TRUE(UnpackArchive(Archive("u.zip"), target).ok);
    char content[32] = {};
    EXPECT_EQ(::pread(old, content, sizeof content, 0), 10);
    EXPECT_STREQ(content, "old editor"); // the running copy is untouched
    ::close(old);
    EXPECT_EQ(test::FolderSnapshot(target).value("Vantrel"), "new editor");
}

TEST_F(Archiver, RefusedOrBrokenArchivesChangeNothing)
{
    const ArchiveEntry good = ArchiveEntry::File("new.txt", "new");
    struct Case {
        const char* name;
        QList<ArchiveEntry> entries;
        const char* format = "gnutar";
    };
    const Case cases[] = {
        {"climbs out", {good, ArchiveEntry::File("../escape", "x")}},
        {"climbs out from a folder", {good, ArchiveEntry::File("a/../../escape", "x")}},
        {"dot-dot that stays inside", {good, ArchiveEntry::File("a/../inside", "x")}},
        {"absolute path", {good, ArchiveEntry::File("/tmp/vantrel-absolute-escape", "x")}},
        {"link out of the folder", {good, ArchiveEntry::Symlink("link", "../outside")}},
        {"link from a subfolder out", {good, ArchiveEntry::Symlink("sub/link", "../../outside")}},
        {"absolute link", {good, ArchiveEntry::Symlink("link", "/etc")}},
        {"hard link out of the folder", {good, ArchiveEntry::Hardlink("hard", "../outside")}},
        {"zip climbing out", {good, ArchiveEntry::File("../escape", "x")}, "zip"},
    };
    const QMap<QString, QByteArray> before = test::FolderSnapshot(target);
    for (const Case& c : cases) {
        ASSERT_TRUE(test::WriteArchive(Archive("bad.tar"), c.format, "", c.entries)) << c.name;
        const QStringList besideBefore =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        EXPECT_FALSE(UnpackArchive(Archive("bad.tar"), target).ok) << c.name;
        EXPECT_EQ(test::FolderSnapshot(target), before) << c.name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), besideBefore)
            << c.name;
        EXPECT_FALSE(QFileInfo::exists("/tmp/vantrel-absolute-escape")) << c.name;
    }

    ASSERT_TRUE(test::WriteArchive(Archive("whole.zip"), "zip", "", kUpdate));
    QFile whole(Archive("whole.zip"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    struct Broken {
        const char* name;
        QByteArray content;
    };
    const Broken broken[] = {
        {"truncated", bytes.left(bytes.size() / 2)},
        {"error page", "<html><body>404 Not Found</body></html>"},
        {"empty file", {}},
    };
    for (const Broken& b : broken) {
        WriteFile(Archive("broken.rar"), b.content);
        EXPECT_FALSE(UnpackArchive(Archive("broken.rar"), target).ok) << b.name;
        EXPECT_EQ(test::FolderSnapshot(target), before) << b.name;
    }
    EXPECT_FALSE(UnpackArchive(Archive("missing.rar"), target).ok);
    EXPECT_FALSE(UnpackArchive(Archive("whole.zip"), target + "/keep.txt").ok); // not a folder
    EXPECT_EQ(test::FolderSnapshot(target), before);
}

TEST_F(Archiver, ProgramTakesTheRestartersCommandAndReportsByExitStatus)
{
    const QString program = QStringLiteral(VANTREL_TEST_PROGRAM_DIR "/WinRAR");
    ASSERT_TRUE(test::WriteArchive(Archive("u.zip"), "zip", "", kUpdate));
    ASSERT_TRUE(test::WriteArchive(Archive("bad.zip"), "zip", "", {ArchiveEntry::File("../escape", "x")}));
    struct Case {
        QStringList arguments;
        int exitCode;
    };
    const Case cases[] = {
        {{"x", "-y", Archive("bad.zip"), target}, 1},
        {{"x", "-y", Archive("u.zip")}, 2},
        {{"e", "-y", Archive("u.zip"), target}, 2},
        {{}, 2},
        {{"x", "-y", Archive("u.zip"), target}, 0},
    };
    for (const Case& c : cases) {
        QProcess process;
        process.start(program, c.arguments);
        ASSERT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitCode(), c.exitCode) << c.arguments.join(u' ').toStdString();
    }
    EXPECT_EQ(test::FolderSnapshot(target).value("Vantrel"), "new editor");
}

} // namespace
} // namespace vantrel
