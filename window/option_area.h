#pragma once
// The option panel's place beside the file area: a scroll area of a steady width. The panel
// scrolls where the window is lower than a mode's panels, so a mode switch or a shown panel never
// makes the window taller than its screen (nor lifts a maximised window out of its state). Its
// two columns stand side by side, or one above the other where side by side they would leave the
// file grid less than the room a file's name, path and facts need (a large desktop font on a
// small screen).

#include <QScrollArea>

class QBoxLayout;

namespace vantrel {

class FlexGrid;

class OptionArea : public QScrollArea {
    Q_OBJECT
public:
    // `panel` is the option panel, whose layout holds `columns`; `window` the top-level window
    // whose width decides the arrangement; `besidePanel` the window's width that is neither the
    // grid's nor this area's (margins and spacing).
    OptionArea(QWidget* panel, QBoxLayout* columns, QWidget& window, const FlexGrid& grid,
               int besidePanel);

    // Arranges the columns for a window of that width: side by side where the grid keeps its room.
    void ArrangeFor(int windowWidth);
    bool SideBySide() const { return sideBySide_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int PanelWidth(bool sideBySide) const { return sideBySide ? sideBySideWidth_ : stackedWidth_; }
    int AreaWidth(bool sideBySide) const;
    void Apply(bool sideBySide);

    QWidget* panel_;
    QBoxLayout* columns_;
    QWidget& window_;
    const FlexGrid& grid_;
    int besidePanel_;
    int sideBySideWidth_ = 0;
    int stackedWidth_ = 0;
    bool sideBySide_ = true;
};

} // namespace vantrel
