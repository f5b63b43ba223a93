#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

namespace vantrel {

// Draws the items of a list or grid shortened in the middle where they do not fit (paths keep
// their start and their file name) and shows a shortened item's whole text as its tool tip, the
// pieces of a TAB-separated text one a line. Items shown whole show the control's own tool tip.
class WholeTextTips : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Gives the view this delegate and middle shortening.
    static void Install(QAbstractItemView& view);

    // Whether the item's text is shortened in its place.
    static bool Shortened(const QAbstractItemView& view, const QModelIndex& index);

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

} // namespace vantrel
