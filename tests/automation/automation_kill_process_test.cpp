// Ending a process by executable name: the name rule, and real processes (sleep started under
// names of the test's own) ended one per call.

#include "automation/kill_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

#include <memory>
#include <vector>

namespace vantrel {
namespace {

TEST(ProcessNameMatches, CaseIgnoredAnchoredAtTheStartWithWildcards)
{
    struct Case {
        const char* name;
        const char* wanted;
        bool matches;
    };
    const Case cases[] = {
        {"DuzEdeda.exe", "DuzEdeda.exe", true},
        {"DUZEDEDA.EXE", "duzededa.exe", true},
        {"DuzEdeda.exe", "DuzEdeda", true},       // the start of the name
        {"DuzEdeda.exe", "Ededa.exe", false},     // only its end
        {"DuzEdeda.exe", "DuzEdeda.exe2", false}, // longer than the name
        {"Rolvane.exe", "", true},                // an empty name matches any process
        {"tool7.exe", "tool#.exe", true},
        {"toolx.exe", "tool#.exe", false},
        {"abc.exe", "a?c.exe", true},
        {"abc.exe", "a*.exe", true},
        {"abc.exe", "[a-c]bc", true},
        {"abc.exe", "[!a]bc", false},
        {"xbc.exe", "[!a]bc", true},
        {"a[b.exe", "a[b", true},                 // an unclosed bracket stands for itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.wanted);
        EXPECT_EQ(ProcessNameMatches(QString::fromLatin1(c.name), QString::fromLatin1(c.wanted)),
                  c.matches);
    }
}

// sleep, started through a link of a chosen name, so the process is listed under that name.
class NamedSleeps : public ::testing::Test {
protected:
    // A name no other process carries: it holds this test program's process id.
    QString UniqueName() const
    {
        return QStringLiteral("ZqKillSleep%1").arg(QCoreApplication::applicationPid());
    }

    QProcess& Start(const QString& fileName)
    {
        const QString link = dir_.filePath(fileName);
        if (!QFile::exists(link))
            QFile::link(QStringLiteral("/bin/sleep"), link);
        auto process = std::make_unique<QProcess>();
        process->start(link, {QStringLiteral("30")});
        EXPECT_TRUE(process->waitForStarted());
        processes_.push_back(std::move(process));
        return *processes_.back();
    }

    static bool Ends(QProcess& process) { return process.waitForFinished(3000); }
    static bool StillRuns(QProcess& process) { return !process.waitForFinished(200); }

    void TearDown() override
    {
        for (auto& process : processes_) {
            process->kill();
            process->waitForFinished();
        }
    }

    QTemporaryDir dir_;
    std::vector<std::unique_ptr<QProcess>> processes_;
};

TEST_F(NamedSleeps, EndsTheProcessWhoseNameMatches)
{
    struct Case {
        QString argument;
        int result;
        bool ended;
    };
    const QString name = UniqueName();
    const Case cases[] = {
        {name.toLower() + QStringLiteral(".EXE"), 1, true},
        {name, 1, true},                                  // without ".exe": the start of the name
        {name.mid(2) + QStringLiteral(".exe"), 0, false}, // its end only
        {name + QStringLiteral("X.exe"), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        QProcess& sleep = Start(name);
        EXPECT_EQ(KillProcessByName(c.argument), c.result);
        EXPECT_EQ(c.ended ? Ends(sleep) : StillRuns(sleep), true);
        sleep.kill();
        sleep.waitForFinished();
    }
}

TEST_F(NamedSleeps, OneCallEndsOneProcessTheEarlierFirst)
{
    const QString name = UniqueName() + QStringLiteral(".exe");
    QProcess& first = Start(UniqueName());
    QProcess& second = Start(UniqueName());
    ASSERT_LT(first.processId(), second.processId());

    EXPECT_EQ(KillProcessByName(name), 1);
    EXPECT_TRUE(Ends(first));
    EXPECT_TRUE(StillRuns(second));

    EXPECT_EQ(KillProcessByName(name), 1);
    EXPECT_TRUE(Ends(second));

    EXPECT_EQ(KillProcessByName(name), 0);
}

// The start-up's and closing's form: only a process whose program file lies in one of the folders
// is ended, whatever else carries the name.
TEST_F(NamedSleeps, TheFolderFormEndsOnlyAProgramOfThoseFolders)
{
    const QString name = UniqueName();
    QTemporaryDir other;
    for (const QString& folder : {dir_.path(), other.path()})
        ASSERT_TRUE(QFile::copy(QFileInfo(QStringLiteral("/bin/sleep")).canonicalFilePath(), folder + u'/' + name));
    QProcess elsewhere;
    elsewhere.start(other.filePath(name), {QStringLiteral("30")});
    ASSERT_TRUE(elsewhere.waitForStarted());
    QProcess& own = Start(name); // started later: the plain form would end the other one first
    const QString ownFolder = dir_.path() + u'/';

    EXPECT_EQ(KillProcessByNameIn(name, {QDir::tempPath() + QStringLiteral("/nowhere/")}), 0);
    EXPECT_EQ(KillProcessByNameIn(name, {ownFolder}), 1);
    EXPECT_TRUE(Ends(own));
    EXPECT_TRUE(StillRuns(elsewhere));
    EXPECT_EQ(KillProcessByNameIn(name, {ownFolder}), 0);
    elsewhere.kill();
    elsewhere.waitForFinished();
}

TEST_F(NamedSleeps, AnEmptyNameStopsAtTheFirstProcessWhichIsNeverEnded)
{
    // The first process listed is PID 1 (here or in a PID namespace, an ancestor of this test):
    // it matches, is refused, and the search stops there, even when run as root.
    QProcess& sleep = Start(UniqueName());
    EXPECT_EQ(KillProcessByName(QString()), 1);
    EXPECT_TRUE(StillRuns(sleep));
    EXPECT_EQ(::kill(getppid(), 0), 0);
}

} // namespace
} // namespace vantrel
