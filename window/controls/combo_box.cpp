/*
 * Adapts Qt's combo box so that filling or emptying the list raises no Click and keeps an editable
 * list's typed text, and so that leaving the text box raises Validate.
 */
#include "window/controls/combo_box.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace vantrel {

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::currentIndexChanged, this, &ComboBox::Click);
}

void ComboBox::SetListIndex(int index)
{
    // An index out of range keeps the current choice: with three items, 3 changes nothing, while
    // -1 clears the choice.
    setCurrentIndex(index >= -1 && index < count() ? index : currentIndex());
}

void ComboBox::AddItem(const QString& text)
{
    AddItems({text});
}

void ComboBox::AddItems(const QStringList& texts)
{
    // QComboBox chooses the first item of an empty list by itself; the window's lists do not.
    const QSignalBlocker blocker(this);
    const int index = currentIndex();
    const QString editText = isEditable() ? currentText() : QString();
    addItems(texts);
    // Restoring the index can replace the text in an editable box, so the saved text is put back
    // after it.
    setCurrentIndex(index);
    if (isEditable())
        setEditText(editText);
}

void ComboBox::Clear()
{
    const QSignalBlocker blocker(this);
    const QString editText = isEditable() ? currentText() : QString();
    clear();
    if (isEditable())
        setEditText(editText);
}

QString ComboBox::Text() const
{
    if (isEditable())
        return currentText();
    return currentIndex() >= 0 ? itemText(currentIndex()) : QString();
}

void ComboBox::SetText(const QString& text)
{
    if (isEditable())
        setEditText(text);
}

void ComboBox::RaiseValidate()
{
    emit Validate();
}

void ComboBox::MakeEditable()
{
    setEditable(true);
    // The line edit exists only once the list is editable, so the filter has to be installed
    // second.
    lineEdit()->installEventFilter(this);
}

bool ComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup does not count as leaving the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            emit Validate();
    }
    return QComboBox::eventFilter(watched, event);
}

} // namespace vantrel
