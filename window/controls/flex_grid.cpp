#include "window/controls/flex_grid.h"

#include "window/controls/own_state.h"
#include "window/controls/whole_text_tips.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <cmath>

namespace vantrel {

namespace {

// The title row. Its size changes only with its texts, font or style, but the header measured
// every title again each time the view asked, and the view asks once for every added row.
class TitleRowHeader : public QHeaderView {
public:
    explicit TitleRowHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionsClickable(true);
    }

    void setModel(QAbstractItemModel* model) override
    {
        QHeaderView::setModel(model);
        if (model)
            connect(model, &QAbstractItemModel::headerDataChanged, this, [this] { hint_ = {}; });
    }

    QSize sizeHint() const override
    {
        if (!hint_.isValid())
            hint_ = QHeaderView::sizeHint();
        return hint_;
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            hint_ = {};
        return QHeaderView::event(event);
    }

private:
    mutable QSize hint_;
};

} // namespace

FlexGrid::FlexGrid(int cols, QWidget* parent) : QTableWidget(0, cols, parent)
{
    setHorizontalHeader(new TitleRowHeader(this));
    WholeTextTips::Install(*this);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab went from cell to cell and wrapped around: the keyboard could not leave the grid.
    setTabKeyNavigation(false);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < cols; ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem());
}

void FlexGrid::SetRows(int rows)
{
    setRowCount(qMax(rows - 1, 0));
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    if (col < 0 || col >= columnCount() || row < 0 || row > rowCount())
        return QString();
    const QTableWidgetItem* it = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    return it ? it->text() : QString();
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text)
{
    if (QTableWidgetItem* it = CellItem(row, col))
        it->setText(text);
}

QTableWidgetItem* FlexGrid::CellItem(int row, int col)
{
    if (col < 0 || col >= columnCount() || row < 0 || row > rowCount())
        return nullptr;
    if (row == 0)
        return horizontalHeaderItem(col);
    if (!item(row - 1, col))
        setItem(row - 1, col, new QTableWidgetItem());
    return item(row - 1, col);
}

void FlexGrid::AddItem(const QString& tabSeparatedCells)
{
    const int row = rowCount();
    insertRow(row);
    const QStringList cells = tabSeparatedCells.split(u'\t');
    for (int c = 0; c < columnCount(); ++c)
        setItem(row, c, new QTableWidgetItem(c < cells.size() ? cells.at(c) : QString()));
}

bool FlexGrid::SetRow(int row)
{
    if (row < 1 || row > rowCount())
        return false;
    setCurrentCell(row - 1, Col());
    colSel_ = Col();
    return true;
}

bool FlexGrid::SetCol(int col)
{
    if (col < 0 || col >= columnCount() || rowCount() == 0)
        return false;
    setCurrentCell(qMax(currentRow(), 0), col);
    colSel_ = col;
    return true;
}

int FlexGrid::ColSel() const
{
    return colSel_;
}

bool FlexGrid::SetColSel(int col)
{
    if (col < 0 || col >= columnCount() || currentRow() < 0)
        return false;
    colSel_ = col;
    clearSelection();
    const int row = currentRow();
    setRangeSelected(QTableWidgetSelectionRange(row, qMin(Col(), col), row, qMax(Col(), col)), true);
    return true;
}

int FlexGrid::TopRow() const
{
    return rowCount() == 0 ? 0 : verticalScrollBar()->value() + 1;
}

bool FlexGrid::SetTopRow(int row)
{
    if (row < 1 || row > rowCount())
        return false;
    // Rows added since the last layout must count in the scroll range first.
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(row - 1);
    return true;
}

int FlexGrid::ColWidth(int col) const
{
    return static_cast<int>(std::lround(columnWidth(col) * TwipsPerPixel()));
}

void FlexGrid::SetColWidth(int col, int twips)
{
    setColumnWidth(col, static_cast<int>(std::lround(twips / TwipsPerPixel())));
}

// While the grid is not drawn (a collection holds its drawing back), a new current cell needs no
// drawing, no scrolling into view and no editor: the view's own handling laid the whole grid out
// again for every added row. The drawing that ends the hold shows the current cell.
void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (updatesEnabled())
        QTableWidget::currentChanged(current, previous);
}

// The view asks the display server where the pointer is after every scroll, to update what lies
// under it: a round trip per added row while a collection scrolls the grid and draws nothing.
void FlexGrid::verticalScrollbarValueChanged(int value)
{
    if (updatesEnabled())
        QTableWidget::verticalScrollbarValueChanged(value);
}

void FlexGrid::focusInEvent(QFocusEvent* event)
{
    QTableWidget::focusInEvent(event);
    emit GotFocus();
}

void FlexGrid::focusOutEvent(QFocusEvent* event)
{
    QTableWidget::focusOutEvent(event);
    emit LostFocus();
}

// Tab and Shift+Tab reach here with Ctrl only (the window moves the focus for them without it).
void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    const bool backwards = event->key() == Qt::Key_Backtab
                           || (event->key() == Qt::Key_Tab && event->modifiers().testFlag(Qt::ShiftModifier));
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        focusNextPrevChild(!backwards);
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableWidget::mouseReleaseEvent(event);
    emit MouseUp(event->button(), event->modifiers());
}

void FlexGrid::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    emit Resized();
}

} // namespace vantrel
