/*
 * Shows the editor's message boxes, file dialogs and folder pickers with Qt widgets, translating
 * requests into Qt's terms and the results back. Message maps answers to Qt buttons and finds the
 * chosen one by the same mapping. OpenFiles and PickFolder share PrepareFileDialog for size and
 * columns; QtFileFilter and OpenFilesAnswer convert the filter text going in and the chosen paths
 * coming out. Each dialog is modal and lives for one call.
 */
#include "platform/qt_dialogs.h"

#include "platform/message_buttons.h"
#include "platform/window_placement.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QTreeView>

namespace vantrel {

namespace {

QMessageBox::Icon QtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Message compares exec's result with these values, so each answer needs a button of its own.
QMessageBox::StandardButton QtButton(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok: return QMessageBox::Ok;
    case MessageAnswer::Cancel: return QMessageBox::Cancel;
    case MessageAnswer::Yes: return QMessageBox::Yes;
    case MessageAnswer::No: return QMessageBox::No;
    case MessageAnswer::Retry: return QMessageBox::Retry;
    case MessageAnswer::Abort: return QMessageBox::Abort;
    case MessageAnswer::Ignore: return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

// The columns of Qt's file dialog, as its file system model numbers them.
enum FileColumn { kFileName = 0, kFileSize, kFileType, kFileDate };

// The dialog's dates in the window's language (the default locale); Qt writes them in the
// system's.
class DatesInWindowLanguage : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // The index belongs to this proxy, and the file system model understands only its own indexes,
    // hence mapToSource. Other columns and roles, sorting data among them, pass through unchanged.
    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (files && role == Qt::DisplayRole && index.column() == kFileDate)
            return QLocale().toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }
};

// The dialog's room: Qt opened it at 600x410 whatever the screen, and its columns cut their own
// values ("15…iB"). It opens as large as some lines of its font, within the screen's available
// area; the size, type and date columns are as wide as their values and the names take the rest.
void PrepareFileDialog(QFileDialog& dialog)
{
    dialog.setViewMode(QFileDialog::Detail);
    // Having the dialog as parent ties the proxy's lifetime to it.
    dialog.setProxyModel(new DatesInWindowLanguage(&dialog));
    const int line = dialog.fontMetrics().height();
    const QRect area = dialog.screen()->availableGeometry();
    // The wanted size follows the font: a line height of 20 pixels asks for 1280x720 before it is
    // fitted to the screen.
    dialog.resize(GeometryInsideArea(area, kUsualWindowFrame, QSize(64 * line, 36 * line),
                                     dialog.minimumSizeHint())
                      .size());
    // A native dialog has no such view; then the columns are left alone.
    if (auto* details = dialog.findChild<QTreeView*>()) {
        QHeaderView* header = details->header();
        // Left on, this would make the last column take spare width as well, at the expense of the
        // names.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(kFileName, QHeaderView::Stretch);
        for (int column : {kFileSize, kFileType, kFileDate})
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

} // namespace

MessageAnswer QtDialogs::Message(const QString& text, MessageIcon icon, MessageButtons buttons,
                                 int defaultButton)
{
    // The box starts without buttons, so the loop below alone decides which ones it has. With no
    // active window the parent is null and the box stands on its own.
    QMessageBox box(QtIcon(icon), QStringLiteral("消息"), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    const QList<MessageAnswer> answers = AnswersOf(buttons);
    for (MessageAnswer answer : answers)
        box.addButton(QtButton(answer));
    // Must come after the buttons are added: QMessageBox ignores a default button that it does not
    // hold.
    box.setDefaultButton(QtButton(DefaultAnswer(buttons, defaultButton)));
    const int chosen = box.exec();
    for (MessageAnswer answer : answers) {
        if (chosen == QtButton(answer))
            return answer;
    }
    // Closed with Escape or the title bar: the dialog's escape answer.
    return answers.contains(MessageAnswer::Cancel) ? MessageAnswer::Cancel : answers.last();
}

QString QtDialogs::OpenFiles(const OpenFileRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.initialFolder,
                       QtFileFilter(request.filter));
    dialog.setFileMode(request.multipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    PrepareFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string for an empty list, where first() would not be allowed.
    return request.multipleSelection ? OpenFilesAnswer(dialog.selectedFiles())
                                     : dialog.selectedFiles().value(0);
}

QString QtDialogs::PickFolder(const QString& title, const QString& startFolder)
{
    QFileDialog dialog(QApplication::activeWindow(), title, startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    PrepareFileDialog(dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

void QtDialogs::Beep()
{
    QApplication::beep();
}

// Turns "Videos|*.mp4;*.avi|All|*.*" into "Videos (*.mp4 *.avi);;All (*)", the form QFileDialog
// reads.
QString QtFileFilter(const QString& pairs)
{
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken in twos, label then patterns. A label left over at the end is dropped, and
    // an empty text gives an empty filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*"); // also names without an extension
        }
        filters << parts.at(i) + QStringLiteral(" (") + patterns.join(QLatin1Char(' '))
                       + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

// For /v/a.mp4 and /v/b.mp4 the answer is /v, a.mp4 and b.mp4 joined by NULs; a single path comes
// back whole, and an empty list gives an empty string.
QString OpenFilesAnswer(const QStringList& chosenPaths)
{
    if (chosenPaths.size() < 2)
        return chosenPaths.value(0);
    // The folder is taken from the first path alone, so all paths must lie in the same folder, or
    // the later names would point to the wrong place.
    QStringList parts{QFileInfo(chosenPaths.first()).absolutePath()};
    for (const QString& path : chosenPaths)
        parts << QFileInfo(path).fileName();
    // A file name cannot contain NUL, so splitting on it is unambiguous. QString keeps the
    // embedded NULs, but code that treats the text as a C string would see only the folder.
    return parts.join(QChar(u'\0'));
}

} // namespace vantrel
