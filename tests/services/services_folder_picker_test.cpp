/*
 * Checks how BrowseForFolder treats the start folder it passes to the dialog and the answer it
 * gets back, with scripted answers in place of a real dialog. Both end in exactly one slash unless
 * they are empty.
 */
#include "support/scripted_dialogs.h"
#include "services/folder_picker.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(ServicesFolderPicker, StartFolderAndAnswerEndInOneSlash)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("Videos 视频")));
    const QString appData = dir.filePath("AppData/");

    struct Case {
        QString startFolder;
        QString answer;
        QString expectedStart;
        QString expectedResult;
    };
    // A cancelled dialog gives an empty result, while an answer that is no existing folder gives
    // the fallback appData. An empty start folder stays empty and does not become "/".
    const Case cases[] = {
        {"/", "/", "/", "/"},
        {"/media", dir.filePath("Videos 视频"), "/media/", dir.filePath("Videos 视频/")},
        {"/media/", dir.filePath("Videos 视频/"), "/media/", dir.filePath("Videos 视频/")},
        {"", dir.path() + "//Videos 视频", "", dir.filePath("Videos 视频/")},
        {"/", "", "/", ""},                                   // cancelled
        {"/", dir.filePath("gone"), "/", appData},            // not an existing folder
    };
    for (const Case& c : cases) {
        // Fresh dialogs in each round, so exactly one request is expected below.
        ScopedScriptedDialogs scripted;
        scripted.dialogs.folderAnswers << c.answer;
        EXPECT_EQ(BrowseForFolder("选择输出文件夹", c.startFolder, appData), c.expectedResult)
            << c.answer.toStdString();
        ASSERT_EQ(scripted.dialogs.folderRequests.size(), 1);
        EXPECT_EQ(scripted.dialogs.folderRequests[0].startFolder, c.expectedStart);
        EXPECT_EQ(scripted.dialogs.folderRequests[0].title, "选择输出文件夹");
    }
}

} // namespace
} // namespace vantrel
