#include "window/controls/status_bar.h"

#include <QEvent>
#include <QLabel>

namespace vantrel {

StatusBar::StatusBar(const QStringList& texts, const QVector<int>& stretches, QWidget* parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    for (int i = 0; i < texts.size(); ++i) {
        auto* panel = new QLabel(texts.at(i), this);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setContentsMargins(4, 0, 4, 0);
        panel->installEventFilter(this);
        const int stretch = i < stretches.size() ? stretches.at(i) : 0;
        if (stretch > 0)
            panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        addPermanentWidget(panel, stretch);
        panels_.append(panel);
    }
}

QString StatusBar::PanelText(int panel) const
{
    return panel >= 1 && panel <= PanelCount() ? panels_.at(panel - 1)->text() : QString();
}

void StatusBar::SetPanelText(int panel, const QString& text)
{
    if (panel >= 1 && panel <= PanelCount())
        panels_.at(panel - 1)->setText(text);
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        const int index = static_cast<int>(panels_.indexOf(static_cast<QLabel*>(watched)));
        if (index >= 0)
            emit PanelDblClick(index + 1);
    }
    return QStatusBar::eventFilter(watched, event);
}

} // namespace vantrel
