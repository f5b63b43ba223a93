#pragma once

#include <QTableWidget>

namespace vantrel {

// The file grid. Row 0 is the fixed title row; data rows are 1 to Rows() - 1, so a grid without
// files has one row. Rows are added as one text with the cells separated by TAB characters.
// Row and Col name the current cell; ColSel extends the selection along the current row; TopRow
// is the first data row in view. Setters that name a row or column that does not exist change
// nothing and return false, as the handlers expect of an empty grid. Column widths are in twips.
// The arrow keys move within the grid; Tab and Shift+Tab, with or without Ctrl, leave it for the
// window's next and previous control.
class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(int cols, QWidget* parent = nullptr);

    int Rows() const { return rowCount() + 1; }
    void SetRows(int rows);
    int Cols() const { return columnCount(); }

    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    void AddItem(const QString& tabSeparatedCells);

    int Row() const { return currentRow() + 1; }
    bool SetRow(int row);
    int Col() const { return qMax(currentColumn(), 0); }
    bool SetCol(int col);
    int ColSel() const;
    bool SetColSel(int col);
    int TopRow() const;
    bool SetTopRow(int row);

    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);

signals:
    void GotFocus();
    void LostFocus();
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift);
    // The grid's view got another size (the window was laid out or resized, or a scroll bar
    // appeared).
    void Resized();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void verticalScrollbarValueChanged(int value) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTableWidgetItem* CellItem(int row, int col);
    int colSel_ = 0;
};

} // namespace vantrel
