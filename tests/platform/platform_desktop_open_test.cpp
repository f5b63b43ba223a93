#include "platform/desktop_open.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

// An xdg-open stand-in first on PATH that writes its arguments, one per line, to a file.
class RecordingXdgOpen : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile script(dir.filePath("xdg-open"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\n"
                     "mv \"$0.args.tmp\" \"$0.args\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(dir.path()) + ":" + oldPath);
    }
    void TearDown() override { qputenv("PATH", oldPath); }

    QStringList Received()
    {
        const QString record = dir.filePath("xdg-open.args");
        QDeadlineTimer deadline(5000);
        while (!QFile::exists(record) && !deadline.hasExpired())
            QThread::msleep(10);
        QFile file(record);
        if (!file.open(QIODevice::ReadOnly))
            return {"<nothing>"};
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        file.remove();
        return lines;
    }

    QTemporaryDir dir;
    QByteArray oldPath;
};

TEST_F(RecordingXdgOpen, TargetsArriveAsOneAbsoluteArgument)
{
    struct Case {
        QString target;
        QString expected;
    };
    const QString cwd = QDir::currentPath();
    const Case cases[] = {
        {"https://example.org/downs/?a=1&b=2", "https://example.org/downs/?a=1&b=2"},
        {"/out put/视频 1.mp4", "/out put/视频 1.mp4"},
        {"--help", cwd + "/--help"},                    // never read as an option
        {"ChangeAVRate.mp4", cwd + "/ChangeAVRate.mp4"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(OpenWithDesktop(c.target)) << c.target.toStdString();
        EXPECT_EQ(Received(), QStringList{c.expected}) << c.target.toStdString();
    }
    EXPECT_FALSE(OpenWithDesktop(""));
}

TEST_F(RecordingXdgOpen, SelectingAFileOpensItsFolder)
{
    ASSERT_TRUE(ShowInFolder("/videos/out 1/result.mp4"));
    EXPECT_EQ(Received(), QStringList{"/videos/out 1"});
}

} // namespace
} // namespace vantrel
