#include "platform/drives.h"
#include "platform/environment.h"
#include "platform/make_path.h"
#include "platform/pause_scale.h"
#include "support/scoped_variable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

using test::ScopedVariable;

TEST(PlatformEnvironment, VariablesWinOverThePlatformDefaults)
{
    {
        ScopedVariable files("programfiles", "/opt/programs");
        ScopedVariable data("programdata", "/srv/data/");
        EXPECT_EQ(ProgramFilesDir(), "/opt/programs");
        EXPECT_TRUE(HasProgramData());
        EXPECT_EQ(ProgramDataDir(), "/srv/data");
    }
    ScopedVariable files("programfiles", nullptr);
    ScopedVariable data("programdata", nullptr);
    EXPECT_TRUE(ProgramFilesDir().startsWith('/')); // the build's install prefix
    EXPECT_NE(ProgramFilesDir(), "/opt/programs");
    EXPECT_FALSE(HasProgramData());
    {
        ScopedVariable xdg("XDG_DATA_HOME", "/home/u/data");
        EXPECT_EQ(ProgramDataDir(), "/home/u/data");
    }
    {
        // A relative path is ignored, as the XDG rules say: it would depend on the working folder.
        ScopedVariable xdg("XDG_DATA_HOME", "reldata");
        EXPECT_EQ(ProgramDataDir(), QDir::homePath() + "/.local/share");
        EXPECT_EQ(UserDataHome(), QDir::homePath() + "/.local/share");
    }
    ScopedVariable xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(ProgramDataDir(), QDir::homePath() + "/.local/share");
}

TEST(PlatformEnvironment, ProgramFilesTestComparesWholePathComponents)
{
    struct Case {
        const char* folder;
        const char* programFiles;
        bool hasProgramData;
        bool under;
    };
    const Case cases[] = {
        {"/opt/apps/Vantrel/", "/opt/apps", true, true},
        {"/opt/apps/Vantrel", "/opt/apps/", true, true}, // with or without a final "/"
        {"/opt/apps", "/opt/apps", true, true},
        {"/opt/apps//Vantrel", "/opt//apps", true, true},
        {"/opt/apps-old/Vantrel/", "/opt/apps", true, false}, // a longer name is another folder
        {"/home/u/usr/local-x/Vantrel", "/usr/local", true, false}, // not at the start
        {"/opt/Apps/Vantrel", "/opt/apps", true, false},           // letter case as written
        {"/opt", "/opt/apps", true, false},
        {"/opt/apps/Vantrel", "/opt/apps", false, false}, // no data folder to go to
        {"/home/u/Vantrel", "", true, true},              // an empty one contains everything
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstalledUnderProgramFiles(QString::fromLatin1(c.folder),
                                             QString::fromLatin1(c.programFiles), c.hasProgramData),
                  c.under)
            << c.folder << " in " << c.programFiles;
}

TEST(PlatformEnvironment, ProgramFolderIsTheExecutablesFolderUnlessSet)
{
    EXPECT_EQ(ProgramFolder(), QCoreApplication::applicationDirPath());
    SetProgramFolder("/tmp/somewhere/Vantrel/");
    EXPECT_EQ(ProgramFolder(), "/tmp/somewhere/Vantrel");
    SetProgramFolder({});
    EXPECT_EQ(ProgramFolder(), QCoreApplication::applicationDirPath());
}

TEST(PlatformEnvironment, MakeSureDirectoryPathExists)
{
    QTemporaryDir dir;
    EXPECT_TRUE(MakeSureDirectoryPathExists(dir.path() + "/Merg/Head/frames/"));
    EXPECT_TRUE(QFileInfo(dir.path() + "/Merg/Head/frames").isDir());

    // Without a final "/" the last part is a file name: only its folders are made.
    EXPECT_TRUE(MakeSureDirectoryPathExists(dir.path() + "/out 视频/List.txt"));
    EXPECT_TRUE(QFileInfo(dir.path() + "/out 视频").isDir());
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/out 视频/List.txt"));

    EXPECT_TRUE(MakeSureDirectoryPathExists(dir.path() + "/Merg/")); // exists already
    EXPECT_FALSE(MakeSureDirectoryPathExists("no-folder-part"));
}

// Only a factor that shortens a pause counts: anything else leaves the designed length, so a
// stray value can neither stretch the product's pauses nor make them vanish.
TEST(PlatformEnvironment, PauseScaleShortensFixedPausesOnly)
{
    const struct {
        const char* value;
        double scale;
    } cases[] = {
        {nullptr, 1}, {"0.1", 0.1}, {"1", 1}, {"0.25", 0.25},
        {"0", 1},     {"-0.5", 1},  {"2", 1}, {"", 1},       {"fast", 1}, {"0,5", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        ScopedVariable scale(kPauseScaleVariable, c.value);
        EXPECT_DOUBLE_EQ(PauseScale(), c.scale);
        EXPECT_DOUBLE_EQ(ScaledPauseSeconds(2), 2 * c.scale);
        EXPECT_EQ(ScaledPauseMs(1500), qRound(1500 * c.scale));
    }
}

TEST(PlatformDrives, ReadyDrivesHaveWritableRootsAndSpace)
{
    const QList<ReadyDrive> drives = ReadyDrives();
    ASSERT_FALSE(drives.isEmpty());
    for (qsizetype i = 0; i < drives.size(); ++i) {
        const ReadyDrive& drive = drives.at(i);
        EXPECT_TRUE(drive.root.endsWith('/')) << drive.root.toStdString();
        EXPECT_TRUE(QFileInfo(drive.root).isWritable()) << drive.root.toStdString();
        if (i > 0) {
            EXPECT_LT(drives.at(i - 1).mountPoint, drive.mountPoint);
        }
    }
    EXPECT_TRUE(std::any_of(drives.begin(), drives.end(),
                            [](const ReadyDrive& d) { return d.availableBytes > 0; }));
}

} // namespace
} // namespace vantrel
