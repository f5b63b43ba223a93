// The program folder's archiver: unpacking a ZIP with folders over existing files, what an
// archive may hold, the free space and the size limits, the all-or-nothing move (a conflict, a
// failed write, a kill halfway), and the program's command line and exit status.

#include "support/archive_fixtures.h"
#include "support/file_contents.h"
#include "support/program_folder_copy.h"
#include "support/qt_printers.h"
#include "tools/winrar/archive_unpack.h"
#include "tools/winrar/interrupted_unpack.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <limits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {
namespace {

using test::ArchiveEntry;

const QString kProgram = QStringLiteral(VANTREL_TEST_PROGRAM_DIR "/WinRAR");

void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

using test::FileBytes;

// Runs the program: its exit code, or -1 when it did not end normally.
int RunArchiver(const QStringList& arguments, QString* errors = nullptr,
                const std::function<void()>& inChild = {})
{
    QProcess process;
    if (inChild)
        process.setChildProcessModifier(inChild);
    process.start(kProgram, arguments);
    if (!process.waitForFinished(30000))
        return -1;
    if (errors)
        *errors = QString::fromLocal8Bit(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

class Archiver : public ::testing::Test {
protected:
    void SetUp() override { MakeInstallation(target); }

    static void MakeInstallation(const QString& folder)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        WriteFile(folder + "/Vantrel", "old editor");
        QFile::setPermissions(folder + "/Vantrel", QFile::ReadOwner | QFile::WriteOwner
                                                       | QFile::ExeOwner);
        WriteFile(folder + "/keep.txt", "not in the archive");
        WriteFile(folder + "/docs/readme.txt", "old readme");
    }

    QString Archive(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Expects the archive to be refused with a reason that contains `why`, and the folder and
    // its surroundings unchanged.
    void ExpectRefused(const QString& archive, const QString& why, const UnpackOptions& options = {})
    {
        const auto before = test::FolderSnapshot(dir.path());
        const UnpackResult result = UnpackArchive(archive, target, options);
        EXPECT_FALSE(result.ok) << archive.toStdString();
        EXPECT_FALSE(result.incomplete);
        EXPECT_TRUE(result.error.contains(why)) << result.error.toStdString();
        EXPECT_EQ(test::FolderSnapshot(dir.path()), before);
    }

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

TEST_F(Archiver, UnpacksAZipWithItsFoldersOverExistingFiles)
{
    // The name says nothing: the content counts.
    ASSERT_TRUE(test::WriteArchive(Archive("update.rar"), "zip", "", kUpdate));
    const UnpackResult result = UnpackArchive(Archive("update.rar"), target);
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

TEST_F(Archiver, OtherFormatsAndBrokenArchivesAreRefused)
{
    struct Format {
        const char* format;
        const char* filter;
    };
    for (const Format& f : {Format{"7zip", ""}, Format{"gnutar", ""}, Format{"gnutar", "gzip"}}) {
        ASSERT_TRUE(test::WriteArchive(Archive("other.rar"), f.format, f.filter, kUpdate));
        ExpectRefused(Archive("other.rar"), "not a ZIP archive");
    }
    // A text that another reader would take for a list of files to copy in (3 GB of zeros).
    WriteFile(Archive("mtree.rar"), "#mtree\nVantrel type=file size=3000000000 contents=/dev/zero\n");
    ExpectRefused(Archive("mtree.rar"), "not a ZIP archive");

    ASSERT_TRUE(test::WriteArchive(Archive("whole.zip"), "zip", "", kUpdate));
    const QByteArray bytes = FileBytes(Archive("whole.zip"));
    for (const QByteArray& broken : {bytes.left(bytes.size() / 2), QByteArray("<html>404</html>"),
                                     QByteArray()}) {
        WriteFile(Archive("broken.rar"), broken);
        ExpectRefused(Archive("broken.rar"), "");
    }
    // One byte of the first entry's packed data changed.
    QByteArray badData = bytes;
    const auto le16 = [&bytes](int at) { return quint8(bytes[at]) | quint8(bytes[at + 1]) << 8; };
    const int data = 30 + le16(26) + le16(28);
    badData[data + 1] = static_cast<char>(~badData[data + 1]);
    WriteFile(Archive("crc.rar"), badData);
    ExpectRefused(Archive("crc.rar"), "");
    ExpectRefused(Archive("missing.rar"), "no archive");
}

TEST_F(Archiver, RefusesWhatAnUpdateMayNotHold)
{
    const ArchiveEntry good = ArchiveEntry::File("new.txt", "new");
    struct Case {
        const char* name;
        QList<ArchiveEntry> entries;
        const char* why;
    };
    const Case cases[] = {
        {"climbs out", {good, ArchiveEntry::File("../escape", "x")}, "outside the folder"},
        {"dot-dot that stays inside", {good, ArchiveEntry::File("a/../inside", "x")}, "outside"},
        {"absolute path", {good, ArchiveEntry::File("/tmp/vantrel-absolute-escape", "x")}, "outside"},
        {"link out of the folder", {good, ArchiveEntry::Symlink("sub/link", "../../outside")}, "link"},
        {"absolute link", {good, ArchiveEntry::Symlink("link", "/etc")}, "link"},
        // Each link alone stays inside; followed in turn, d/y is the folder itself, so
        // d/y/../.. is its parent.
        {"chain of links",
         {ArchiveEntry::Symlink("y", "."), ArchiveEntry::Symlink("d/y", "../y"),
          ArchiveEntry::Symlink("x", "d/y/../../outside")},
         "link"},
        {"loop of links", {ArchiveEntry::Symlink("a", "b"), ArchiveEntry::Symlink("b", "a")}, "loop"},
        {"setuid", {ArchiveEntry::File("tool", "x", 04755)}, "setuid"},
        {"setgid", {ArchiveEntry::File("tool", "x", 02755)}, "setgid"},
        {"writable by everyone", {ArchiveEntry::File("tool", "x", 0666)}, "every user"},
        {"same name twice", {good, ArchiveEntry::File("new.txt", "other")}, "same name"},
        {"file and folder", {ArchiveEntry::File("a/b", "x"), ArchiveEntry::File("a", "x")}, "both"},
        {"below a link", {ArchiveEntry::Symlink("l", "docs"), ArchiveEntry::File("l/x", "x")}, "below"},
        {"the archiver's own name", {ArchiveEntry::File(".WinRAR-unpack-1/x", "x")}, "archiver"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(test::WriteArchive(Archive("bad.zip"), "zip", "", c.entries));
        ExpectRefused(Archive("bad.zip"), QString::fromLatin1(c.why));
        EXPECT_FALSE(QFileInfo::exists("/tmp/vantrel-absolute-escape"));
    }
    // A link of the folder itself is followed too: "self" is the folder, "self/.." its parent.
    ASSERT_TRUE(QFile::link(".", target + "/self"));
    ASSERT_TRUE(test::WriteArchive(Archive("bad.zip"), "zip", "",
                                   {ArchiveEntry::Symlink("x", "self/../outside")}));
    ExpectRefused(Archive("bad.zip"), "link");
    // Links that stay inside, through the folder's own link too, are kept.
    ASSERT_TRUE(test::WriteArchive(Archive("good.zip"), "zip", "",
                                   {ArchiveEntry::Symlink("d/up", ".."),
                                    ArchiveEntry::Symlink("d/readme", "../self/docs/readme.txt")}));
    ASSERT_TRUE(UnpackArchive(Archive("good.zip"), target).ok);
    EXPECT_EQ(FileBytes(target + "/d/readme"), "old readme");

    // As root this would make a device node. (ZIP readers take a FIFO's mode for a file's.)
    ASSERT_TRUE(test::WriteArchive(Archive("device.zip"), "zip", "", {ArchiveEntry::File("null", "")}));
    ASSERT_TRUE(test::SetZipEntryMode(Archive("device.zip"), S_IFCHR | 0644));
    ExpectRefused(Archive("device.zip"), "device node, FIFO");
}

// A release zipped on Windows carries no Unix modes: each file keeps the mode of the file it
// replaces, a new file is 0644 (0755 for a program of the folder), a new folder 0755. A name
// without the UTF-8 flag is GBK when it is not UTF-8, so every file lands under its own name.
TEST_F(Archiver, AReleaseZippedOnWindowsKeepsTheModesItReplacesAndItsNames)
{
    using test::ZipRecord;
    ASSERT_EQ(::chmod(QFile::encodeName(target + "/docs/readme.txt").constData(), 0640), 0);
    ZipRecord flagged = ZipRecord::Unix(u"标记.txt"_qs.toUtf8(), "flagged", 0100600);
    flagged.utf8Flag = true;
    ASSERT_TRUE(test::WriteZip(Archive("windows.zip"), {
        ZipRecord::Windows("Vantrel", "new editor"),
        ZipRecord::Windows("docs/readme.txt", "new readme"),
        ZipRecord::Windows("Rolvane", "new restarter"),
        ZipRecord::Windows("tools/"),
        ZipRecord::Windows("tools/new.txt", "new"),
        ZipRecord::Windows(test::Gbk(u"说明.txt"_qs), "readme"),
        ZipRecord::Windows(test::Gbk(u"帮助.txt"_qs), "help"),
        ZipRecord::Windows(test::Gbk(u"下载.txt"_qs), "download"),
        // The second byte of 禱 in GBK is "\": it is no separator.
        ZipRecord::Windows(test::Gbk(u"禱告.txt"_qs), "prayer"),
        ZipRecord::Windows(test::Gbk(u"文档\\指南.txt"_qs), "guide"),
        // UTF-8 without the flag, as Info-ZIP writes names on Linux, and with it.
        ZipRecord::Unix(u"中文.sh"_qs.toUtf8(), "script", 0100750),
        flagged,
        ZipRecord::Unix("no-mode", "x", 0),
    }));
    UnpackOptions options;
    options.programs = {"Vantrel", "Rolvane"};
    const UnpackResult result = UnpackArchive(Archive("windows.zip"), target, options);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    const QMap<QString, QByteArray> after = test::FolderSnapshot(target);
    EXPECT_EQ(after.keys(),
              (QStringList{"Rolvane", "Vantrel", "docs", "docs/readme.txt", "keep.txt", "no-mode",
                           "tools", "tools/new.txt", u"下载.txt"_qs, u"中文.sh"_qs, u"帮助.txt"_qs,
                           u"文档"_qs, u"文档/指南.txt"_qs, u"标记.txt"_qs, u"禱告.txt"_qs,
                           u"说明.txt"_qs}));
    EXPECT_EQ(after.value(u"说明.txt"_qs), "readme");
    EXPECT_EQ(after.value(u"禱告.txt"_qs), "prayer");
    EXPECT_EQ(after.value(u"文档/指南.txt"_qs), "guide");
    const QMap<QString, int> modes = test::FolderModes(target);
    EXPECT_EQ(modes.value("Vantrel"), 0700);          // as the file it replaced
    EXPECT_EQ(modes.value("docs/readme.txt"), 0640);  // as the file it replaced
    EXPECT_EQ(modes.value("Rolvane"), 0755);          // a new program
    EXPECT_EQ(modes.value("tools"), 0755);
    EXPECT_EQ(modes.value("tools/new.txt"), 0644);
    EXPECT_EQ(modes.value(u"说明.txt"_qs), 0644);
    EXPECT_EQ(modes.value(u"中文.sh"_qs), 0750);      // a Unix mode is kept
    EXPECT_EQ(modes.value(u"标记.txt"_qs), 0600);
    EXPECT_EQ(modes.value("no-mode"), 0644);          // a Unix mode of 0 is none
}

// The programs of the folder must start after the update: a release that would leave one
// without permission to run, turn it into a folder (the folder zipped rather than its content)
// or a link, or leave it missing is refused before anything moves.
TEST_F(Archiver, AReleaseAfterWhichAProgramWouldNotStartIsRefused)
{
    using test::ZipRecord;
    ASSERT_TRUE(test::WriteArchive(Archive("unix.zip"), "zip", "",
                                   {ArchiveEntry::File("Vantrel", "new editor", 0644)}));
    ASSERT_TRUE(test::WriteZip(Archive("folder.zip"),
                               {ZipRecord::Windows("Vantrel/"), ZipRecord::Windows("Vantrel/Vantrel", "new editor"),
                                ZipRecord::Windows("Vantrel/readme.txt", "new")}));
    ASSERT_TRUE(test::WriteZip(Archive("zero.zip"), {ZipRecord::Unix("Vantrel", "new editor", 0)}));
    ASSERT_TRUE(test::WriteArchive(Archive("link.zip"), "zip", "",
                                   {ArchiveEntry::File("bin/Vantrel", "new editor", 0755),
                                    ArchiveEntry::Symlink("Vantrel", "bin/Vantrel")}));
    ASSERT_TRUE(test::WriteArchive(Archive("other.zip"), "zip", "", {ArchiveEntry::File("new.txt", "x")}));
    // The folder's editor had lost its permission to run: a Windows release keeps that mode.
    const auto notRunnable = [this] { QFile::setPermissions(target + "/Vantrel", QFile::ReadOwner | QFile::WriteOwner); };
    struct Case {
        const char* archive;
        QStringList programs;
        std::function<void()> before;
        const char* why;
    };
    const Case cases[] = {
        {"unix.zip", {"Vantrel"}, {}, "Vantrel would not start after the update: the update gives it no permission to run (mode 0644)"},
        {"folder.zip", {"Vantrel"}, {}, "Vantrel would not start after the update: the update makes it a folder"},
        {"link.zip", {"Vantrel"}, {}, "the update makes it a link"},
        {"other.zip", {"Vantrel", "Missing"}, {}, "Missing would not start after the update: it does not exist"},
        {"zero.zip", {"Vantrel"}, notRunnable, "the update gives it no permission to run (mode 0600)"},
        {"other.zip", {"Vantrel"}, notRunnable, "it has no permission to run (mode 0600)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        if (c.before)
            c.before();
        const auto modes = test::FolderModes(target);
        UnpackOptions options;
        options.programs = c.programs;
        ExpectRefused(Archive(c.archive), QString::fromUtf8(c.why), options);
        EXPECT_EQ(test::FolderModes(target), modes);
    }
    // The same folder zipped without the folder around it is taken.
    ASSERT_TRUE(test::WriteZip(Archive("content.zip"), {ZipRecord::Windows("Vantrel", "new editor")}));
    QFile::setPermissions(target + "/Vantrel", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    UnpackOptions options;
    options.programs = {"Vantrel"};
    ASSERT_TRUE(UnpackArchive(Archive("content.zip"), target, options).ok);
    EXPECT_EQ(test::FolderModes(target).value("Vantrel"), 0700);
}

TEST_F(Archiver, SizeAndEntryLimitsRefuseBeforeAnythingIsWritten)
{
    UnpackOptions small;
    small.limits = {1 << 20, 20};
    // 4 MB of zeros pack into a few kilobytes.
    ASSERT_TRUE(test::WriteArchive(Archive("bomb.zip"), "zip", "",
                                   {ArchiveEntry::File("zeros", QByteArray(4 << 20, '\0'))}));
    ASSERT_LT(QFileInfo(Archive("bomb.zip")).size(), 64 * 1024);
    ExpectRefused(Archive("bomb.zip"), "more than 1048576 bytes", small);
    // A few bytes that say they unpack to 2 GB meet the default limit.
    ASSERT_TRUE(test::WriteArchive(Archive("says.zip"), "zip", "", {ArchiveEntry::File("big", "x")}));
    ASSERT_TRUE(test::SetZipEntrySize(Archive("says.zip"), 0x80000000u));
    ExpectRefused(Archive("says.zip"), "more than 1073741824 bytes");
    // A size so large that adding it to the sum would overflow.
    test::ZipRecord huge = test::ZipRecord::Unix("huge", "x", 0100644);
    huge.statedSize = std::numeric_limits<qint64>::max();
    ASSERT_TRUE(test::WriteZip(Archive("huge.zip"), {test::ZipRecord::Unix("small", "0123456789", 0100644), huge}));
    ExpectRefused(Archive("huge.zip"), "more than 1073741824 bytes");
    QList<ArchiveEntry> many;
    for (int i = 0; i < 21; ++i)
        many << ArchiveEntry::File(QStringLiteral("f%1").arg(i), "x");
    ASSERT_TRUE(test::WriteArchive(Archive("many.zip"), "zip", "", many));
    ExpectRefused(Archive("many.zip"), "more than 20 entries", small);
    many.removeLast();
    ASSERT_TRUE(test::WriteArchive(Archive("many.zip"), "zip", "", many));
    EXPECT_TRUE(UnpackArchive(Archive("many.zip"), target, small).ok);
}

TEST_F(Archiver, AConflictAfterEarlierEntriesChangesNothing)
{
    // "zz" sorts last: every other entry would have been moved before it was met.
    ASSERT_TRUE(QDir().mkpath(target + "/zz"));
    QList<ArchiveEntry> entries = kUpdate;
    entries << ArchiveEntry::File("zz", "a file where a folder stands");
    ASSERT_TRUE(test::WriteArchive(Archive("conflict.zip"), "zip", "", entries));
    ExpectRefused(Archive("conflict.zip"), "a folder stands where the archive has a file");
}

TEST_F(Archiver, AFullDiskIsFoundBeforeTheFirstFile)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    const QString small = dir.filePath("small");
    ASSERT_TRUE(QDir().mkpath(small));
    if (::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, "size=2m") != 0)
        GTEST_SKIP() << "cannot mount a small file system here";
    struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount(path.constData()); }
    } unmount{QFile::encodeName(small)};
    const QString installation = small + "/install";
    MakeInstallation(installation);
    ASSERT_TRUE(test::WriteArchive(Archive("big.zip"), "zip", "",
                                   {ArchiveEntry::File("Vantrel", "new editor", 0755),
                                    ArchiveEntry::File("big.bin", QByteArray(3 << 20, 'z'))}));
    const auto before = test::FolderSnapshot(installation);
    QString errors;
    EXPECT_EQ(RunArchiver({"x", "-y", Archive("big.zip"), installation}, &errors), 1);
    EXPECT_TRUE(errors.contains("not enough free space")) << errors.toStdString();
    EXPECT_EQ(test::FolderSnapshot(installation), before);
}

TEST_F(Archiver, AFailedWriteFailsTheUnpackAndChangesNothing)
{
    // Files may not grow past 64 KB: the write of a larger one fails as on a full disk.
    ASSERT_TRUE(test::WriteArchive(Archive("u.zip"), "zip", "", kUpdate));
    const auto before = test::FolderSnapshot(target);
    QString errors;
    EXPECT_EQ(RunArchiver({"x", "-y", Archive("u.zip"), target}, &errors, [] {
                  ::signal(SIGXFSZ, SIG_IGN);
                  const rlimit limit{64 * 1024, 64 * 1024};
                  ::setrlimit(RLIMIT_FSIZE, &limit);
              }),
              1);
    EXPECT_TRUE(errors.contains("cannot write")) << errors.toStdString();
    EXPECT_EQ(test::FolderSnapshot(target), before);
}

bool IsStopped(qint64 pid)
{
    const QByteArray stat = FileBytes(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype close = stat.lastIndexOf(')');
    return close > 0 && stat.mid(close + 2, 1) == "T";
}

// Starts the program on the archive with the stop file's content ("N" or "N RUNS") and waits until
// it has stopped itself there.
void StartAndStop(QProcess& archiver, const QStringList& arguments, const QString& stopFile,
                  const QByteArray& stopAt, const std::function<void()>& inChild = {})
{
    WriteFile(stopFile, stopAt);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WINRAR_TEST_STOP_FILE", stopFile);
    archiver.setProcessEnvironment(environment);
    if (inChild)
        archiver.setChildProcessModifier(inChild);
    archiver.start(kProgram, arguments);
    ASSERT_TRUE(archiver.waitForStarted());
    const QDeadlineTimer deadline(20000);
    while (!IsStopped(archiver.processId()) && !deadline.hasExpired())
        QThread::msleep(10);
    ASSERT_TRUE(IsStopped(archiver.processId()));
}

TEST_F(Archiver, AKillDuringTheMoveIsUndoneByTheNextRun)
{
    QList<ArchiveEntry> entries = kUpdate;
    for (int i = 0; i < 40; ++i)
        entries << ArchiveEntry::File(QStringLiteral("many/f%1").arg(i, 2, 10, QChar('0')), "new");
    for (int i = 0; i < 40; ++i)
        WriteFile(target + QStringLiteral("/f%1").arg(i, 2, 10, QChar('0')), "old");
    for (int i = 0; i < 40; ++i)
        entries << ArchiveEntry::File(QStringLiteral("f%1").arg(i, 2, 10, QChar('0')), "new");
    ASSERT_TRUE(test::WriteArchive(Archive("u.zip"), "zip", "", entries));
    ASSERT_TRUE(test::WriteArchive(Archive("bad.zip"), "zip", "", {ArchiveEntry::File("../x", "x")}));
    const auto before = test::FolderSnapshot(target);

    // Stops the archiver after 20 entries moved, kills it, and runs it once more.
    const auto killHalfway = [&](const QString& nextArchive) {
        QProcess first;
        StartAndStop(first, {"x", "-y", Archive("u.zip"), target}, dir.filePath("stop"), "20");
        const auto halfway = test::FolderSnapshot(target);
        EXPECT_NE(halfway, before);
        // A second archiver meanwhile is turned away and changes nothing.
        EXPECT_EQ(RunArchiver({"x", "-y", Archive("u.zip"), target}), 1);
        EXPECT_EQ(test::FolderSnapshot(target), halfway);
        first.kill();
        ASSERT_TRUE(first.waitForFinished());
        EXPECT_EQ(RunArchiver({"x", "-y", nextArchive, target}), nextArchive == Archive("u.zip") ? 0 : 1);
    };
    killHalfway(Archive("bad.zip"));
    EXPECT_EQ(test::FolderSnapshot(target), before); // byte for byte as before

    killHalfway(Archive("u.zip"));
    const auto after = test::FolderSnapshot(target);
    EXPECT_EQ(after.value("f39"), "new");
    EXPECT_EQ(after.value("many/f00"), "new");
    EXPECT_EQ(after.value("Vantrel"), "new editor");
    EXPECT_TRUE(QDir(target).entryList({".WinRAR-unpack-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

// The restarter and the editor put an interrupted unpack back without running the archiver
// again: after a kill before the first move (nothing to undo) and after three moves.
TEST_F(Archiver, AnInterruptedUnpackIsPutBackWithoutAnotherUnpack)
{
    ASSERT_TRUE(test::WriteArchive(Archive("u.zip"), "zip", "", kUpdate));
    const auto before = test::FolderSnapshot(target);
    struct Case {
        QByteArray stopAt;
        RestoreOutcome outcome;
    };
    for (const Case& c : {Case{"0", RestoreOutcome::Untouched}, Case{"3", RestoreOutcome::Undone}}) {
        SCOPED_TRACE(c.stopAt.toStdString());
        QProcess archiver;
        StartAndStop(archiver, {"x", "-y", Archive("u.zip"), target}, dir.filePath("stop"), c.stopAt);
        ASSERT_TRUE(HasStagingFolder(target));
        const auto stopped = test::FolderSnapshot(target);
        // While an archiver holds the folder, nothing is touched.
        EXPECT_EQ(RestoreInterruptedUnpacks(target).outcome, RestoreOutcome::Busy);
        EXPECT_EQ(test::FolderSnapshot(target), stopped);
        archiver.kill();
        ASSERT_TRUE(archiver.waitForFinished());
        EXPECT_EQ(RestoreInterruptedUnpacks(target).outcome, c.outcome);
        EXPECT_EQ(test::FolderSnapshot(target), before);
        EXPECT_FALSE(HasStagingFolder(target));
    }
    EXPECT_EQ(RestoreInterruptedUnpacks(target).outcome, RestoreOutcome::Untouched);
}

QStringList StagingFolders(const QString& folder)
{
    return QDir(folder).entryList({".WinRAR-unpack-*"}, QDir::AllEntries | QDir::Hidden);
}

// A refused unpack removes its staging folder, however deep its tree; one that an archiver no
// longer running left behind is cleared by the next run, whatever its name and the modes of its
// folders; and a release folder's own mode (0555) neither stops its files from being staged nor
// shuts the next update out. The archiver runs as an owner who is not root ("nobody" when this
// test runs as root), for whom modes count.
TEST_F(Archiver, StagingFoldersGoHoweverDeepOrReadOnly)
{
    const std::optional<test::OtherUser> user = test::UnprivilegedUser();
    if (user) {
        ASSERT_TRUE(test::GiveTo(dir.path(), *user));
    }
    const std::function<void()> asOwner = user ? test::AsUser(*user) : std::function<void()>();
    // Longer than the longest path the system takes whole.
    QString deep;
    for (int i = 0; i < 30; ++i)
        deep += QString(200, u'd') + u'/';
    ASSERT_TRUE(test::WriteArchive(Archive("deep.zip"), "zip", "", {ArchiveEntry::File(deep + "f", "x")}));
    ASSERT_TRUE(test::WriteArchive(Archive("deep-conflict.zip"), "zip", "",
                                   {ArchiveEntry::File(deep + "f", "x"), ArchiveEntry::File("zz", "x")}));
    ASSERT_TRUE(QDir().mkpath(target + "/zz"));
    const auto before = test::FolderSnapshot(target);
    QString errors;
    EXPECT_EQ(RunArchiver({"x", "-y", Archive("deep-conflict.zip"), target}, &errors, asOwner), 1);
    EXPECT_TRUE(errors.contains("a folder stands where the archive has a file")) << errors.toStdString();
    EXPECT_EQ(test::FolderSnapshot(target), before);

    // An archiver ended after it had staged the deep tree; a folder in it lost its write permission.
    QProcess ended;
    StartAndStop(ended, {"x", "-y", Archive("deep.zip"), target}, dir.filePath("stop"), "0", asOwner);
    ended.kill();
    ASSERT_TRUE(ended.waitForFinished());
    ASSERT_EQ(StagingFolders(target).size(), 1);
    const QString left = target + u'/' + StagingFolders(target).value(0) + "/new";
    ASSERT_EQ(::chmod(QFile::encodeName(left + u'/' + deep.section(u'/', 0, 0)).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(left).constData(), 0555), 0);

    using test::ZipRecord;
    ASSERT_TRUE(test::WriteZip(Archive("read-only.zip"), {ZipRecord::Unix("ro/", {}, 040555),
                                                          ZipRecord::Unix("ro/f", "f", 0100444)}));
    ASSERT_TRUE(test::WriteZip(Archive("next.zip"), {ZipRecord::Unix("ro/g", "g", 0100644)}));
    for (const char* release : {"read-only.zip", "next.zip"}) {
        SCOPED_TRACE(release);
        EXPECT_EQ(RunArchiver({"x", "-y", Archive(release), target}, &errors, asOwner), 0) << errors.toStdString();
        EXPECT_TRUE(StagingFolders(target).isEmpty());
    }
    EXPECT_EQ(FileBytes(target + "/ro/f"), "f");
    EXPECT_EQ(FileBytes(target + "/ro/g"), "g");
    EXPECT_EQ(test::FolderModes(target).value("ro"), 0755);
}

TEST_F(Archiver, AMoveThatCannotBePutBackIsKeptForTheNextTry)
{
    // The editor was moved aside and the new one put in its place, but the staged tree is gone:
    // the new file has nowhere to go back to.
    const QString staging = target + "/.WinRAR-unpack-1";
    ASSERT_TRUE(QDir().mkpath(staging + "/old"));
    ASSERT_TRUE(QFile::rename(target + "/Vantrel", staging + "/old/Vantrel"));
    WriteFile(target + "/Vantrel", "new editor");
    WriteFile(staging + "/plan", QByteArray("RVantrel", 9));
    const RestoreResult failed = RestoreInterruptedUnpacks(target);
    EXPECT_EQ(failed.outcome, RestoreOutcome::Failed);
    EXPECT_TRUE(failed.error.contains("cannot be undone")) << failed.error.toStdString();
    EXPECT_TRUE(HasStagingFolder(target));
    EXPECT_EQ(FileBytes(target + "/Vantrel"), "new editor");
    // Once the cause is gone, the next try puts it back.
    ASSERT_TRUE(QDir().mkpath(staging + "/new"));
    EXPECT_EQ(RestoreInterruptedUnpacks(target).outcome, RestoreOutcome::Undone);
    EXPECT_EQ(FileBytes(target + "/Vantrel"), "old editor");
    EXPECT_FALSE(HasStagingFolder(target));
}

TEST_F(Archiver, ProgramTakesTheRestartersCommandAndReportsByExitStatus)
{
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
    for (const Case& c : cases)
        EXPECT_EQ(RunArchiver(c.arguments), c.exitCode) << c.arguments.join(u' ').toStdString();
    EXPECT_EQ(test::FolderSnapshot(target).value("Vantrel"), "new editor");
}

} // namespace
} // namespace vantrel
