/*
 * Exercises the application's dialogs at two levels: scripted ones that replace what AppDialogs()
 * returns and answer from queues, and the Qt ones, opened for real. A Qt dialog blocks its caller
 * in an event loop of its own, so those tests first queue a zero timer whose callback runs inside
 * that loop, inspects the active modal widget and closes it. What the callback saw comes back
 * through captured locals, checked after the call returns. Filter and answer conversions and the
 * event pump are tested without dialogs.
 */
#include "platform/dialogs.h"
#include "platform/event_pump.h"
#include "platform/qt_dialogs.h"
#include "support/scripted_dialogs.h"
#include "window/controls/whole_text_tips.h"
#include "window/qt_translations.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(PlatformDialogs, ScriptedDialogsRecordAndAnswer)
{
    ScopedScriptedDialogs scripted;
    ScriptedDialogs& d = scripted.dialogs;
    // Stops here unless AppDialogs() is the scripted object, since the calls below would otherwise
    // open real dialogs and wait for a user.
    ASSERT_EQ(&AppDialogs(), &d);

    // One answer for each kind of dialog: the first call of a kind takes it, and later calls find
    // the queue empty.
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

    // Calls are recorded in order, whether answered from a queue or by the fallback, so index 1 is
    // the OkCancel question whose default button 2 gave Cancel.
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
    // A dynamic_cast of a pointer gives null for any other type, so this checks the real type of
    // the object left in place once the scope has closed.
    EXPECT_NE(dynamic_cast<QtDialogs*>(&AppDialogs()), nullptr);
}

TEST(PlatformDialogs, QtMessageBoxIsTitledWithIconDefaultAndAnswer)
{
    struct Case {
        MessageIcon icon;
        MessageButtons buttons;
        // Counted from 1 in the order of the buttons' names: in YesNoCancel, 3 is Cancel.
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
        // Has to be queued before Message(), which does not return until the box is closed. The
        // timer fires from the box's own event loop, when the box is already the active modal
        // widget.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            icon = box->icon();
            // After the call these two pointers are only compared, never followed, as the box may
            // be gone by then.
            defaultButton = box->defaultButton();
            expectedDefault = qobject_cast<QPushButton*>(box->button(c.expectedDefault));
            // Escape presses no listed button itself; Qt takes it as the box's Cancel button,
            // hence the expected Cancel answer.
            if (c.click == QMessageBox::NoButton)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->button(c.click)->click();
        });
        QtDialogs dialogs;
        EXPECT_EQ(dialogs.Message("关闭程序？", c.icon, c.buttons, c.defaultButton), c.expectedAnswer);
        EXPECT_EQ(title, "消息");
        EXPECT_EQ(icon, c.expectedIcon);
        // Without this check two null pointers would count as equal below, and a box with no
        // default button would pass.
        EXPECT_NE(defaultButton, nullptr);
        EXPECT_EQ(defaultButton, expectedDefault);
    }
}

TEST(PlatformDialogs, FileFilterAndMultipleAnswerForms)
{
    // Names and patterns alternate between bars on the way in; Qt wants "name (patterns)" joined
    // by ";;", with blanks between the patterns. "*.*" turns into "*" because, as a plain
    // wildcard, it would miss names without a dot.
    EXPECT_EQ(QtFileFilter("视频文件|*.mp4;*.avi|所有文件|*.*"),
              "视频文件 (*.mp4 *.avi);;所有文件 (*)");
    EXPECT_EQ(QtFileFilter(""), "");

    EXPECT_EQ(OpenFilesAnswer({}), "");
    EXPECT_EQ(OpenFilesAnswer({"/v/a b.mp4"}), "/v/a b.mp4");
    // Several files come back as one string: their folder once, then the bare names, parted by NUL
    // characters. The NULs are added as QChar because a C string literal would end at the first
    // one.
    EXPECT_EQ(OpenFilesAnswer({"/v/a b.mp4", "/v/c.mp4"}),
              QString("/v") + QChar(u'\0') + "a b.mp4" + QChar(u'\0') + "c.mp4");
}

// What the open Qt file dialog shows of a folder: the dialog's size, its column titles and the
// rows' texts, each with whether it shows whole in its column.
struct ShownFolder {
    QSize size;
    QRect screenArea;
    QStringList titles;
    QList<QStringList> rows;
    QStringList cutTexts; // texts that do not fit their column
};

// Reads the active file dialog once its folder lists the given number of rows, so it must run
// while the dialog is open. If there is no such dialog, no visible details view, or the rows do
// not arrive within 5 s, the result has no rows, which is how the caller notices.
ShownFolder ReadOpenFileDialog(int rows)
{
    ShownFolder shown;
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog)
        return shown;
    auto* details = dialog->findChild<QTreeView*>();
    // The tree view is the dialog's details mode; in list mode it is hidden and there are no
    // columns to read.
    if (!details || !details->isVisible())
        return shown;
    QAbstractItemModel& model = *details->model();
    // The dialog's model reads the folder in the background, so rows turn up after the dialog is
    // shown. qWaitFor keeps handling events meanwhile; a plain sleep would hold the rows back.
    if (!QTest::qWaitFor([&] { return model.rowCount(details->rootIndex()) == rows; }, 5000))
        return shown;
    QTest::qWait(100); // the columns take their widths from the rows as they arrive
    shown.size = dialog->size();
    shown.screenArea = dialog->screen()->availableGeometry();
    const QHeaderView& header = *details->header();
    for (int column = 0; column < header.count(); ++column)
        shown.titles << model.headerData(column, Qt::Horizontal).toString();
    for (int row = 0; row < rows; ++row) {
        QStringList texts;
        for (int column = 0; column < header.count(); ++column) {
            const QModelIndex cell = model.index(row, column, details->rootIndex());
            texts << cell.data().toString();
            if (WholeTextTips::Shortened(*details, cell))
                shown.cutTexts << texts.last();
        }
        shown.rows << texts;
    }
    return shown;
}

// Two Latin letters in a row count as a word, so an untranslated "Jan" or "PM" in a date is caught
// while a single letter passes.
bool HasLatinWord(const QString& text)
{
    return text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}")));
}

// Qt's file and folder dialogs open larger than Qt's 600x410, inside the screen's area, show
// their columns' values whole, and speak Chinese: titles, the folder type and the dates.
TEST(PlatformDialogs, QtFileDialogsShowTheirColumnsInChinese)
{
    // Loaded before a dialog opens, so that its texts are looked up in Chinese from the start.
    ASSERT_TRUE(LoadQtChineseTranslations(*QCoreApplication::instance()));
    QTemporaryDir folder;
    // One folder and one file: the folder picker lists just the folder, 1 row, and the open dialog
    // lists both, 2 rows.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("手机视频")));
    QFile clip(folder.filePath(QStringLiteral("旅行 vlog 01.mp4")));
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
    // 15 * 1048576 + 300000 = 16028640 bytes, or 15.286 times 1048576, which the size column shows
    // as 15.29. Setting the length spares writing the data.
    ASSERT_TRUE(clip.resize(15 * 1024 * 1024 + 300000));
    clip.close();

    for (const bool pickFolder : {false, true}) {
        SCOPED_TRACE(pickFolder ? "folder picker" : "open dialog");
        ShownFolder shown;
        QTimer::singleShot(0, [&] {
            shown = ReadOpenFileDialog(pickFolder ? 1 : 2);
            // Closes the dialog whatever the reading gave; otherwise the call below would not
            // return.
            if (auto* dialog = QApplication::activeModalWidget())
                dialog->close();
        });
        QtDialogs dialogs;
        const QString answer = pickFolder ? dialogs.PickFolder(QStringLiteral("指定输入目录"), folder.path())
                                          : dialogs.OpenFiles({QStringLiteral("添加视频文件"),
                                                               QStringLiteral("常用视频|*.mp4|其他文件|*.*"),
                                                               folder.path(), true});
        EXPECT_EQ(answer, QString());
        // Stops when the reading gave up early, which keeps the at() calls below within the list.
        ASSERT_EQ(shown.rows.size(), pickFolder ? 1 : 2);
        EXPECT_GT(shown.size.width(), 600);
        EXPECT_GT(shown.size.height(), 410);
        EXPECT_LE(shown.size.width(), shown.screenArea.width());
        EXPECT_LE(shown.size.height(), shown.screenArea.height());
        EXPECT_TRUE(shown.cutTexts.isEmpty()) << shown.cutTexts.join(u' ').toStdString();
        EXPECT_EQ(shown.titles, (QStringList{QStringLiteral("名称"), QStringLiteral("体积"), QStringLiteral("类型"),
                                             QStringLiteral("修改日期")}));
        // The folder is expected ahead of the file, so it is row 0 in both dialogs and the clip,
        // where listed, is row 1.
        EXPECT_EQ(shown.rows.at(0).at(0), QStringLiteral("手机视频"));
        EXPECT_EQ(shown.rows.at(0).at(2), QStringLiteral("文件夹"));
        for (const QStringList& row : shown.rows)
            EXPECT_FALSE(HasLatinWord(row.at(3))) << row.at(3).toStdString();
        if (!pickFolder) {
            EXPECT_TRUE(shown.rows.at(1).at(1).startsWith(QStringLiteral("15.29"))) << shown.rows.at(1).at(1).toStdString();
            EXPECT_EQ(shown.rows.at(1).at(2), QStringLiteral("MPEG-4 视频"));
        }
    }
}

TEST(PlatformEventPump, HandlesPendingEventsAndDoesNotHangWhenIdle)
{
    bool fired = false;
    // A zero timer is due at once, so a single pump has to run it.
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
