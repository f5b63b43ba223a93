#include "window/controls/list_box.h"

#include "window/controls/whole_text_tips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>

namespace vantrel {

ListBox::ListBox(QWidget* parent) : QListWidget(parent)
{
    // Items take the list's width and are shortened in the middle, never scrolled sideways.
    WholeTextTips::Install(*this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        clickRaised_ = true;
        emit Click();
    });
}

void ListBox::SetListIndex(int index)
{
    if (index < -1 || index >= count())
        return;
    if (index == -1) {
        setCurrentRow(-1);
        return;
    }
    if (selectionMode() == QAbstractItemView::SingleSelection)
        setCurrentRow(index);
    else
        setCurrentRow(index, QItemSelectionModel::NoUpdate);
}

QString ListBox::List(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

QStringList ListBox::Items() const
{
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts << item(i)->text();
    return texts;
}

void ListBox::AddItem(const QString& text)
{
    const QSignalBlocker blocker(this);
    addItem(text);
}

void ListBox::RemoveItem(int index)
{
    if (index < 0 || index >= count())
        return;
    const QSignalBlocker blocker(this);
    delete takeItem(index);
    setCurrentRow(-1);
}

void ListBox::Clear()
{
    const QSignalBlocker blocker(this);
    clear();
}

bool ListBox::Selected(int index) const
{
    const QListWidgetItem* it = item(index);
    return it && it->isSelected();
}

void ListBox::SetSelected(int index, bool selected)
{
    if (QListWidgetItem* it = item(index))
        it->setSelected(selected);
}

int ListBox::SelCount() const
{
    return static_cast<int>(selectedItems().size());
}

// The view measured every item again at each layout, and a collection lays the list out again
// as it grows. Here each item is measured once, at the first layout that finds it unmeasured;
// while the list is not drawn (a collection holds its drawing back) the layout waits for the
// first event handling after drawing resumes.
void ListBox::doItemsLayout()
{
    if (!updatesEnabled()) {
        scheduleDelayedItemsLayout();
        return;
    }
    MeasureNewItems();
    QListWidget::doItemsLayout();
}

void ListBox::MeasureNewItems()
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    // The sizes are read by the layout that follows; nothing else needs to hear of them.
    const QSignalBlocker blocker(model());
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* it = item(i);
        if (it->data(Qt::SizeHintRole).isValid())
            continue;
        option.text = it->text();
        // Only the height counts: each row is as wide as the list.
        const QSize size = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this);
        it->setSizeHint(QSize(1, size.height()));
    }
}

void ListBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        const QSignalBlocker blocker(model());
        for (int i = 0; i < count(); ++i)
            item(i)->setData(Qt::SizeHintRole, QVariant());
    }
    QListWidget::changeEvent(event);
}

void ListBox::mousePressEvent(QMouseEvent* event)
{
    clickRaised_ = false;
    QListWidget::mousePressEvent(event);
    if (!clickRaised_ && event->button() == Qt::LeftButton && itemAt(event->position().toPoint()))
        emit Click();
}

void ListBox::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    emit MouseUp(event->button(), event->modifiers());
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListWidget::mouseDoubleClickEvent(event);
    emit DblClick();
}

void ListBox::keyReleaseEvent(QKeyEvent* event)
{
    QListWidget::keyReleaseEvent(event);
    if (!event->isAutoRepeat())
        emit KeyUp(KeyCodeOf(event->key()), event->modifiers());
}

int KeyCodeOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Control: return 17;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    default: break;
    }
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;
    return 0;
}

} // namespace vantrel
