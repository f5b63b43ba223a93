#include "platform/qt_dialogs.h"

#include "platform/message_buttons.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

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

} // namespace

MessageAnswer QtDialogs::Message(const QString& text, MessageIcon icon, MessageButtons buttons,
                                 int defaultButton)
{
    QMessageBox box(QtIcon(icon), QStringLiteral("消息"), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    const QList<MessageAnswer> answers = AnswersOf(buttons);
    for (MessageAnswer answer : answers)
        box.addButton(QtButton(answer));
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
    QWidget* parent = QApplication::activeWindow();
    const QString filter = QtFileFilter(request.filter);
    if (request.multipleSelection)
        return OpenFilesAnswer(QFileDialog::getOpenFileNames(parent, request.title,
                                                             request.initialFolder, filter));
    return QFileDialog::getOpenFileName(parent, request.title, request.initialFolder, filter);
}

QString QtDialogs::PickFolder(const QString& title, const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, startFolder);
}

void QtDialogs::Beep()
{
    QApplication::beep();
}

QString QtFileFilter(const QString& pairs)
{
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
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

QString OpenFilesAnswer(const QStringList& chosenPaths)
{
    if (chosenPaths.size() < 2)
        return chosenPaths.value(0);
    QStringList parts{QFileInfo(chosenPaths.first()).absolutePath()};
    for (const QString& path : chosenPaths)
        parts << QFileInfo(path).fileName();
    return parts.join(QChar(u'\0'));
}

} // namespace vantrel
