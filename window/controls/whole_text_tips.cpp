/*
 * Acts as a view's item delegate and answers tool tip requests for items whose text does not fit,
 * measuring the item anew at each request.
 */
#include "window/controls/whole_text_tips.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

namespace vantrel {

namespace {

QString ItemText(const QModelIndex& index)
{
    return index.data(Qt::DisplayRole).toString();
}

} // namespace

void WholeTextTips::Install(QAbstractItemView& view)
{
    // A view does not take ownership of its delegate; having the view as parent gets it deleted
    // with the view.
    view.setItemDelegate(new WholeTextTips(&view));
    view.setTextElideMode(Qt::ElideMiddle);
}

bool WholeTextTips::Shortened(const QAbstractItemView& view, const QModelIndex& index)
{
    const QString text = ItemText(index);
    if (!index.isValid() || text.isEmpty())
        return false;
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.rect = view.visualRect(index);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = text;
    option.font = view.font();
    option.fontMetrics = view.fontMetrics();
    // The style gives the text's rectangle, so the measure allows for the space the style sets
    // aside around it.
    const QRect textRect = view.style()->subElementRect(QStyle::SE_ItemViewItemText, &option, &view);
    // The style leaves a margin on each side of the text inside its rectangle.
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    // With a rectangle 100 pixels wide and a margin of 3, a text of 94 still fits and one of 95
    // counts as shortened.
    return option.fontMetrics.horizontalAdvance(text) > textRect.width() - 2 * margin;
}

bool WholeTextTips::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                              const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip || !view)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    if (!Shortened(*view, index))
        return false;
    // Empty pieces are dropped, so two TABs in a row leave no blank line in the tip.
    QToolTip::showText(event->globalPos(), ItemText(index).split(u'\t', Qt::SkipEmptyParts).join(u'\n'), view,
                       option.rect);
    return true;
}

} // namespace vantrel
