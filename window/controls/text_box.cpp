#include "window/controls/text_box.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>

#include <algorithm>
#include <limits>

namespace vantrel {

namespace {

// The character code a key press delivers, as the window's key filters read it: printable
// characters by their code, Backspace 8, Enter 13, a Ctrl+letter's control character; 0 for keys
// that type nothing. Those are the editing keys, which every box takes as it is: the arrows, Home
// and End (with Shift they select), Delete (whose X11 text is character 127, which the number
// fields refused with a beep) and the shortcuts that select all, copy and cut.
int KeyAscii(const QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backspace)
        return 8;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return 13;
    if (event->key() == Qt::Key_Delete || event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::Copy)
        || event->matches(QKeySequence::Cut))
        return 0;
    const QString typed = event->text();
    return typed.size() == 1 ? typed.at(0).unicode() : 0;
}

} // namespace

TextBox::TextBox(const QString& text, QWidget* parent) : QLineEdit(text, parent)
{
    connect(this, &QLineEdit::textChanged, this, &TextBox::Change);
    connect(this, &QLineEdit::textEdited, this, &TextBox::CutEditToLimit);
}

qsizetype TextBox::Room() const
{
    if (typingLimit_ <= 0)
        return std::numeric_limits<qsizetype>::max();
    return typingLimit_ - (text().size() - selectedText().size());
}

void TextBox::PasteWithinLimit()
{
    insert(QGuiApplication::clipboard()->text().left(std::max<qsizetype>(Room(), 0)));
}

void TextBox::CutEditToLimit()
{
    if (typingLimit_ > 0 && text().size() > typingLimit_)
        setText(text().left(typingLimit_));
}

void TextBox::RaiseValidate()
{
    emit Validate();
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    const int typed = KeyAscii(event);
    // Shift+Insert types nothing, yet pastes.
    if (typed == 0 && event->matches(QKeySequence::Paste) && typingLimit_ > 0) {
        PasteWithinLimit();
        event->accept();
        return;
    }
    if (typed == 0) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    int keyAscii = typed;
    emit KeyPress(keyAscii);
    if (keyAscii >= 32 && Room() < 1) {
        // A full box takes no more typed characters.
    } else if (keyAscii == typed && event->matches(QKeySequence::Paste) && typingLimit_ > 0) {
        PasteWithinLimit();
    } else if (keyAscii == typed) {
        QLineEdit::keyPressEvent(event);
    } else if (keyAscii >= 32) {
        insert(QString(QChar(keyAscii)));
    }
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
