#include "window/controls/text_box.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace vantrel {

namespace {

// The character code a key press delivers, as the window's key filters read it: printable
// characters by their code, Backspace 8, Enter 13; 0 for keys that type nothing.
int KeyAscii(const QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backspace)
        return 8;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return 13;
    const QString typed = event->text();
    return typed.size() == 1 ? typed.at(0).unicode() : 0;
}

} // namespace

TextBox::TextBox(const QString& text, QWidget* parent) : QLineEdit(text, parent)
{
    connect(this, &QLineEdit::textChanged, this, &TextBox::Change);
}

void TextBox::RaiseValidate()
{
    emit Validate();
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    const int typed = KeyAscii(event);
    if (typed == 0) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    int keyAscii = typed;
    emit KeyPress(keyAscii);
    if (keyAscii == typed)
        QLineEdit::keyPressEvent(event);
    else if (keyAscii >= 32)
        insert(QString(QChar(keyAscii)));
    event->accept();
}

void TextBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Switching to another program or opening a menu is no leaving of the field.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit Validate();
}

} // namespace vantrel
