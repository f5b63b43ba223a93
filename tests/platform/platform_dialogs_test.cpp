#include "platform/dialogs.h"
#include "platform/event_pump.h"
#include "platform/qt_dialogs.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(PlatformDialogs, ScriptedDialogsRecordAndAnswer)
{
    ScopedScriptedDialogs scripted;
    ScriptedDialogs& d = scripted.dialogs;
    ASSERT_EQ(&AppDialogs(), &d);

    d.messageAnswers << MessageAnswer::Yes;
    d.openFileAnswers << "/v/a.mp4";
    d.folderAnswers << "/v/";

    EXPECT_EQ(AppDialogs().Message("关闭程序？", MessageIcon::Question, MessageButtons::YesNo, 2),
              MessageAnswer::Yes);
    // Empty queues: the default button, and "" for the file and folder dialogs.
    EXPECT_EQ(AppDialogs().Message("关闭程序？", MessageIcon::Question, MessageButtons::OkCancel, 2),
              MessageAnswer::Cancel);
    EXPECT_EQ(AppDialogs().Message("完成", MessageIcon::Information, MessageButtons::Ok),
              MessageAnswer::Ok);
    EXPECT_EQ(AppDialogs().OpenFiles({"选择", "Videos|*.mp4", "/v", true}), "/v/a.mp4");
    EXPECT_EQ(AppDialogs().OpenFiles({}), "");
    EXPECT_EQ(AppDialogs().PickFolder("输出", "/"), "/v/");
    EXPECT_EQ(AppDialogs().PickFolder("输出"), "");
    AppDialogs().Beep();
    AppDialogs().Beep();

    ASSERT_EQ(d.messages.size(), 3);
    EXPECT_EQ(d.messages[0].text, "关闭程序？");
    EXPECT_EQ(d.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(d.messages[1].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(d.messages[1].defaultButton, 2);
    ASSERT_EQ(d.openFileRequests.size(), 2);
    EXPECT_TRUE(d.openFileRequests[0].multipleSelection);
    ASSERT_EQ(d.folderRequests.size(), 2);
    EXPECT_EQ(d.folderRequests[0].startFolder, "/");
    EXPECT_EQ(d.beeps, 2);
}

TEST(PlatformDialogs, RemovingScriptedDialogsRestoresTheQtOnes)
{
    {
        ScopedScriptedDialogs scripted;
    }
    EXPECT_NE(dynamic_cast<QtDialogs*>(&AppDialogs()), nullptr);
}

TEST(PlatformDialogs, QtMessageBoxIsTitledWithIconDefaultAndAnswer)
{
    struct Case {
        MessageIcon icon;
        MessageButtons buttons;
        int defaultButton;
        QMessageBox::Icon expectedIcon;
        QMessageBox::StandardButton expectedDefault;
        QMessageBox::StandardButton click; // NoButton: close with Escape
        MessageAnswer expectedAnswer;
    };
    const Case cases[] = {
        {MessageIcon::Question, MessageButtons::OkCancel, 2, QMessageBox::Question,
         QMessageBox::Cancel, QMessageBox::Ok, MessageAnswer::Ok},
        {MessageIcon::Exclamation, MessageButtons::YesNo, 1, QMessageBox::Warning,
         QMessageBox::Yes, QMessageBox::No, MessageAnswer::No},
        {MessageIcon::Critical, MessageButtons::YesNoCancel, 3, QMessageBox::Critical,
         QMessageBox::Cancel, QMessageBox::NoButton, MessageAnswer::Cancel},
        {MessageIcon::Information, MessageButtons::Ok, 1, QMessageBox::Information,
         QMessageBox::Ok, QMessageBox::Ok, MessageAnswer::Ok},
    };
    for (const Case& c : cases) {
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QPushButton* defaultButton = nullptr;
        QPushButton* expectedDefault = nullptr;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            icon = box->icon();
            defaultButton = box->defaultButton();
            expectedDefault = qobject_cast<QPushButton*>(box->button(c.expectedDefault));
            if (c.click == QMessageBox::NoButton)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->button(c.click)->click();
        });
        QtDialogs dialogs;
        EXPECT_EQ(dialogs.Message("关闭程序？", c.icon, c.buttons, c.defaultButton), c.expectedAnswer);
        EXPECT_EQ(title, "消息");
        EXPECT_EQ(icon, c.expectedIcon);
        EXPECT_NE(defaultButton, nullptr);
        EXPECT_EQ(defaultButton, expectedDefault);
    }
}

TEST(PlatformDialogs, FileFilterAndMultipleAnswerForms)
{
    EXPECT_EQ(QtFileFilter("视频文件|*.mp4;*.avi|所有文件|*.*"),
              "视频文件 (*.mp4 *.avi);;所有文件 (*)");
    EXPECT_EQ(QtFileFilter(""), "");

    EXPECT_EQ(OpenFilesAnswer({}), "");
    EXPECT_EQ(OpenFilesAnswer({"/v/a b.mp4"}), "/v/a b.mp4");
    EXPECT_EQ(OpenFilesAnswer({"/v/a b.mp4", "/v/c.mp4"}),
              QString("/v") + QChar(u'\0') + "a b.mp4" + QChar(u'\0') + "c.mp4");
}

TEST(PlatformEventPump, HandlesPendingEventsAndDoesNotHangWhenIdle)
{
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    PumpEventsOnce();
    EXPECT_TRUE(fired);

    QElapsedTimer clock;
    clock.start();
    PumpEventsOnce();
    EXPECT_LT(clock.elapsed(), 5000); // the idle sleep is bounded (50 ms), with room for a busy machine
}

} // namespace
} // namespace vantrel
