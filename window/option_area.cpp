#include "window/option_area.h"

#include "window/controls/flex_grid.h"
#include "window/grid_columns.h"

#include <QBoxLayout>
#include <QEvent>
#include <QScrollBar>

namespace vantrel {

namespace {

// The panel's width with every control it holds shown, in the columns' present arrangement:
// showing or hiding a control later changes neither the panel's width nor its neighbours'.
int WidthWithEverythingShown(QWidget* panel)
{
    panel->layout()->invalidate();
    return panel->minimumSizeHint().width();
}

} // namespace

OptionArea::OptionArea(QWidget* panel, QBoxLayout* columns, QWidget& window, const FlexGrid& grid,
                       int besidePanel)
    : panel_(panel), columns_(columns), window_(window), grid_(grid), besidePanel_(besidePanel)
{
    setObjectName(QStringLiteral("OptionArea"));
    setFrameShape(QFrame::NoFrame);
    // Tab goes to the controls inside, which scroll into view as they get the focus.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    columns_->setDirection(QBoxLayout::TopToBottom);
    stackedWidth_ = WidthWithEverythingShown(panel_);
    columns_->setDirection(QBoxLayout::LeftToRight);
    sideBySideWidth_ = WidthWithEverythingShown(panel_);
    setWidget(panel_);
    Apply(true);
    window_.installEventFilter(this);
}

// The vertical scroll bar has its room whether it shows or not, so it never covers the panel.
int OptionArea::AreaWidth(bool sideBySide) const
{
    return PanelWidth(sideBySide) + verticalScrollBar()->sizeHint().width();
}

void OptionArea::ArrangeFor(int windowWidth)
{
    const int gridRoom = GridRoomForFiles(grid_.fontMetrics()) + 2 * grid_.frameWidth()
                         + grid_.verticalScrollBar()->sizeHint().width();
    const bool sideBySide = windowWidth - besidePanel_ - AreaWidth(true) >= gridRoom;
    if (sideBySide != sideBySide_)
        Apply(sideBySide);
}

void OptionArea::Apply(bool sideBySide)
{
    sideBySide_ = sideBySide;
    columns_->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    panel_->setFixedWidth(PanelWidth(sideBySide));
    setFixedWidth(AreaWidth(sideBySide));
}

// A window resized while hidden gets its resize event only once it shows, after its layout has
// fixed its minimum size: the polish before its first show arranges the columns for its width.
bool OptionArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &window_ && (event->type() == QEvent::Resize || event->type() == QEvent::Polish))
        ArrangeFor(window_.width());
    return QScrollArea::eventFilter(watched, event);
}

} // namespace vantrel
