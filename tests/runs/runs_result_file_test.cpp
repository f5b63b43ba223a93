// Work names of results: made by the run itself, named only when published, never over a file
// that is there, and removed only in the folder the run began in.

#include "runs/plain_tool.h"
#include "runs/result_file.h"
#include "runs/work_file_journal.h"

#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <list>

#include <sys/wait.h>
#include <unistd.h>

namespace vantrel {
namespace {

class ResultFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(Path("out"))); }

    QString Path(const QString& relative) const { return dir_.filePath(relative); }

    bool Write(const QString& relative, const QByteArray& content) const
    {
        QFile file(Path(relative));
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

    QByteArray Read(const QString& relative) const
    {
        QFile file(Path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList Files(const QString& relative) const
    {
        return QDir(Path(relative)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QString DataFolder() const { return Path("data"); }

    // What the editors' journals in the data folder hold, together.
    QByteArray Journals() const
    {
        QByteArray text;
        for (const QString& journal : QDir(DataFolder()).entryList({"WorkFiles*.lst"}, QDir::Files))
            text += Read("data/" + journal);
        return text;
    }

    // Runs `editor` in a child process that notes its work files in its journal and is then ended
    // as a killed editor is: no destructor runs, its results stay unsettled. True when the child
    // did all it was to do.
    bool RunKilledEditor(const std::function<bool(std::list<ResultFile>& results)>& editor) const
    {
        UseWorkFileJournal(QString()); // the child keeps a journal of its own
        const pid_t child = ::fork();
        if (child == 0) {
            UseWorkFileJournal(DataFolder());
            std::list<ResultFile> results;
            ::_exit(editor(results) ? 0 : 1);
        }
        int status = -1;
        return ::waitpid(child, &status, 0) == child && status == 0;
    }

    QTemporaryDir dir_;
};

TEST_F(ResultFileTest, WorkNameIsFreshAndGetsTheFinalNameOnlyWhenPublished)
{
    ASSERT_TRUE(Write("out/.clip.work.mp4", "a user's file of the work name"));
    {
        ResultFile result(Path("out/clip.mp4"));
        ASSERT_TRUE(result.Made());
        EXPECT_EQ(result.WorkPath(), Path("out/.clip.work(1).mp4"));
        ASSERT_TRUE(Write("out/.clip.work(1).mp4", "result"));
        EXPECT_TRUE(result.InPlace());
        EXPECT_EQ(result.Publish(), QString());
    }
    EXPECT_EQ(Read("out/clip.mp4"), "result");
    EXPECT_EQ(Files("out"), (QStringList{".clip.work.mp4", "clip.mp4"}));
    {
        ResultFile unfinished(Path("out/other.mp4")); // a row that never got its verdict
    }
    EXPECT_EQ(Files("out"), (QStringList{".clip.work.mp4", "clip.mp4"}));
}

TEST_F(ResultFileTest, PublishingNeverReplacesAFileThatAppeared)
{
    ResultFile result(Path("out/clip.mp4"));
    ASSERT_TRUE(Write("out/clip.mp4", "appeared during the run"));
    EXPECT_TRUE(result.Publish().startsWith(QStringLiteral("输出文件名已被其他文件占用")));
    EXPECT_EQ(Read("out/clip.mp4"), "appeared during the run");
    EXPECT_EQ(Files("out"), QStringList{"clip.mp4"});
}

TEST_F(ResultFileTest, AFolderSwappedForALinkIsNeverWrittenThrough)
{
    ASSERT_TRUE(QDir().mkpath(Path("in")));
    ASSERT_TRUE(Write("in/clip.mp4", "the user's source"));
    ResultFile result(Path("out/clip.mp4"));
    ASSERT_TRUE(QDir().rename(Path("out"), Path("moved")));
    ASSERT_TRUE(QFile::link(Path("in"), Path("out")));
    EXPECT_FALSE(result.InPlace());
    EXPECT_TRUE(result.Publish().startsWith(QStringLiteral("输出文件夹在处理中被移动或替换")));
    result.Discard();
    EXPECT_EQ(Read("in/clip.mp4"), "the user's source");
    EXPECT_EQ(Files("in"), QStringList{"clip.mp4"});
    EXPECT_EQ(Files("moved"), QStringList()); // its own work file went, in the folder it began in
}

TEST_F(ResultFileTest, AFolderThatCannotBeOpenedStillNamesTheWorkPath)
{
    const ResultFile result(Path("gone/clip.mp4"));
    EXPECT_FALSE(result.Made());
    EXPECT_EQ(result.WorkPath(), FirstWorkPath(Path("gone/clip.mp4")));
    EXPECT_EQ(result.WorkPath(), Path("gone/.clip.work.mp4"));
}

// A killed editor runs no destructor: its work files stay until the next start removes them, but
// only while they are still its own files. An entry goes once its file is gone.
TEST_F(ResultFileTest, TheNextStartRemovesTheWorkFilesOfAKilledEditor)
{
    ASSERT_TRUE(RunKilledEditor([this](std::list<ResultFile>& results) {
        ResultFile& published = results.emplace_back(Path("out/done.mp4"));
        results.emplace_back(Path("out/left.mp4"));
        results.emplace_back(Path("out/replaced.mp4"));
        return Write("out/.done.work.mp4", "done") && published.Publish().isEmpty()
               && Write("out/.left.work.mp4", "half a result");
    }));
    // The user puts a file of their own in a work file's place (a new file, renamed over it).
    ASSERT_TRUE(Write("out/user.tmp", "the user's"));
    ASSERT_EQ(::rename(QFile::encodeName(Path("out/user.tmp")).constData(),
                       QFile::encodeName(Path("out/.replaced.work.mp4")).constData()), 0);
    ASSERT_EQ(Files("out"), (QStringList{".left.work.mp4", ".replaced.work.mp4", "done.mp4"}));
    EXPECT_FALSE(Journals().contains("done.work.mp4"));

    EXPECT_TRUE(UseWorkFileJournal(DataFolder()));
    EXPECT_EQ(Files("out"), (QStringList{".replaced.work.mp4", "done.mp4"}));
    EXPECT_EQ(Read("out/.replaced.work.mp4"), "the user's");
    EXPECT_EQ(Read("out/done.mp4"), "done");
    EXPECT_EQ(Journals(), QByteArray());

    // This editor's own results are noted while their work files are there.
    {
        ResultFile result(Path("out/next.mp4"));
        EXPECT_TRUE(Journals().contains("next.work.mp4"));
    }
    EXPECT_EQ(Journals(), QByteArray());
    UseWorkFileJournal(QString());
    EXPECT_EQ(QDir(DataFolder()).entryList(QDir::Files), QStringList());
}

// A pass's copy renamed over a result's work file, and a speed pass's result taken over, are other
// files under the noted work names: the next start removes them all the same.
TEST_F(ResultFileTest, WorkFilesTheRunReplacedAreStillRemovedAfterAKill)
{
    ASSERT_TRUE(RunKilledEditor([this](std::list<ResultFile>& results) {
        const ResultFile& copiedOver = results.emplace_back(Path("out/marked.mp4"));
        ResultFile& sped = results.emplace_back(Path("out/sped.mp4"));
        ResultFile& speedPass = results.emplace_back(Path("out/sped.mp4"));
        return Write("out/pass.mp4", "the pass's result") && CopyReplacing(Path("out/pass.mp4"), copiedOver.WorkPath())
               && QFile::remove(Path("out/pass.mp4")) && Write("out/.sped.work(1).mp4", "faster")
               && sped.TakeOver(speedPass);
    }));
    ASSERT_EQ(Files("out"), (QStringList{".marked.work.mp4", ".sped.work.mp4"}));
    EXPECT_EQ(Read("out/.sped.work.mp4"), "faster");

    UseWorkFileJournal(DataFolder());
    EXPECT_EQ(Files("out"), QStringList());
    EXPECT_EQ(Journals(), QByteArray());
    UseWorkFileJournal(QString());
}

// An earlier file at the final name (a result of an earlier run, the user's own) is replaced by
// the published result in one rename; a result that is discarded leaves it as it was.
TEST_F(ResultFileTest, OnlyThePublishedResultReplacesTheFileAtItsName)
{
    ASSERT_TRUE(Write("out/clip.mp4", "earlier"));
    {
        ResultFile failed(Path("out/clip.mp4"));
        ASSERT_TRUE(Write("out/.clip.work.mp4", "a failed row's"));
        failed.Discard();
    }
    EXPECT_EQ(Read("out/clip.mp4"), "earlier");
    ResultFile accepted(Path("out/clip.mp4"));
    ASSERT_TRUE(Write("out/.clip.work.mp4", "accepted"));
    EXPECT_EQ(accepted.Publish(), QString());
    EXPECT_EQ(Read("out/clip.mp4"), "accepted");
    EXPECT_EQ(Files("out"), QStringList{"clip.mp4"});

    // One put in the earlier file's place during the run is not the run's to replace.
    ResultFile raced(Path("out/clip.mp4"));
    ASSERT_TRUE(QFile::remove(Path("out/clip.mp4")) && Write("out/clip.mp4", "put there meanwhile"));
    EXPECT_TRUE(raced.Publish().startsWith(QStringLiteral("输出文件名已被其他文件占用")));
    EXPECT_EQ(Read("out/clip.mp4"), "put there meanwhile");
}

} // namespace
} // namespace vantrel
