#pragma once

#include <QListWidget>

namespace vantrel {

// A list box of texts. ListIndex is the current item (-1 for none). Click is raised when the
// current item changes, by the user or from code, and when the user clicks an item; adding or
// removing items raises nothing. MouseUp and KeyUp carry the button or the key code the window's
// handlers test (key codes as the handlers name them: 17 for Ctrl).
class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    int ListIndex() const { return currentRow(); }
    void SetListIndex(int index);
    int ListCount() const { return count(); }
    QString List(int index) const;
    QStringList Items() const;
    void AddItem(const QString& text);
    void RemoveItem(int index);
    void Clear();

    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int SelCount() const;

    void doItemsLayout() override;

signals:
    void Click();
    void DblClick();
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void KeyUp(int keyCode, Qt::KeyboardModifiers shift);

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void MeasureNewItems();

    bool clickRaised_ = false;
};

// The key code of a released key as the window's handlers name keys (17 Ctrl, 16 Shift,
// 13 Enter, 46 Delete, letters and digits by their upper-case character); 0 for other keys.
int KeyCodeOf(int qtKey);

} // namespace vantrel
