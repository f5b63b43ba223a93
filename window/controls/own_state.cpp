#include "window/controls/own_state.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vantrel {

bool IsOwnEnabled(const QWidget* widget)
{
    return !widget->testAttribute(Qt::WA_ForceDisabled);
}

bool IsOwnVisible(const QWidget* widget)
{
    // Every widget counts as hidden until its window is first shown; only an explicit hide()
    // is the control's own choice.
    return !(widget->testAttribute(Qt::WA_WState_ExplicitShowHide)
             && widget->testAttribute(Qt::WA_WState_Hidden));
}

bool IsUsable(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (!IsOwnEnabled(w) || !IsOwnVisible(w))
            return false;
    }
    return true;
}

double TwipsPerPixel()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

} // namespace vantrel
