#pragma once

#include <QComboBox>

namespace vantrel {

// A drop-down list. ListIndex is -1 until an item is chosen; adding items never chooses one.
// Click is raised whenever the index changes, chosen by the user or set from code, synchronously.
// An editable list (CmbSize) also has a free text, and raises Validate when the focus leaves it.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    int ListIndex() const { return currentIndex(); }
    void SetListIndex(int index);
    int ListCount() const { return count(); }
    QString List(int index) const { return itemText(index); }
    void AddItem(const QString& text);
    void AddItems(const QStringList& texts);
    void Clear();

    // The chosen item's text; for an editable list, the text in its box.
    QString Text() const;
    void SetText(const QString& text);

    // Turns the list into one with a free text (for the window's design only).
    void MakeEditable();
    void RaiseValidate();

signals:
    void Click();
    void Validate();

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace vantrel
