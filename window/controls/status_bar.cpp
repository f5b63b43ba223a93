/*
 * Lays a row of self-painted text panels into a status bar and reports double clicks on them. The
 * constructor makes the panels in order and watches each through an event filter, while PanelText
 * and SetPanelText reach them by number. Callers count panels from 1 and panels_ counts from 0, so
 * each method that crosses over converts the number.
 */
#include "window/controls/status_bar.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QStyle>

namespace vantrel {

// One panel: a sunken frame with one line of text. A new text asks the window for a new layout
// only when the panel's width must change; a label asked for one with every text, and the
// collections write two panels for every file.
class StatusPanel : public QFrame {
public:
    StatusPanel(const QString& text, bool stretches, QWidget* parent)
        : QFrame(parent), text_(text), stretches_(stretches)
    {
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Sunken);
        setContentsMargins(4, 0, 4, 0);
        setSizePolicy(stretches ? QSizePolicy::Ignored : QSizePolicy::Fixed, QSizePolicy::Preferred);
        // Comes after the frame and margins are set, because HintWidth adds both to the text's
        // width.
        hintWidth_ = HintWidth();
    }

    const QString& Text() const { return text_; }

    void SetText(const QString& text)
    {
        if (text == text_)
            return;
        text_ = text;
        // A stretching panel gets its width from its share of the row, so a new text there needs
        // only the repaint.
        if (!stretches_ && HintWidth() != hintWidth_) {
            hintWidth_ = HintWidth();
            updateGeometry();
        }
        update();
    }

    QSize sizeHint() const override
    {
        const QMargins margins = contentsMargins();
        return {hintWidth_, fontMetrics().height() + margins.top() + margins.bottom() + 2 * frameWidth()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QFrame::paintEvent(event);
        QPainter painter(this);
        style()->drawItemText(&painter, contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, palette(),
                              isEnabled(), text_, foregroundRole());
    }

    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
            // A new font or style changes the width of an unchanged text, which SetText would miss
            // because it returns early for an equal text.
            hintWidth_ = HintWidth();
            updateGeometry();
        }
        QFrame::changeEvent(event);
    }

private:
    int HintWidth() const
    {
        const QMargins margins = contentsMargins();
        // With margins of 4 and a frame width of 1, a text 50 pixels wide gives 50 + 4 + 4 + 2 =
        // 60.
        return fontMetrics().horizontalAdvance(text_) + margins.left() + margins.right() + 2 * frameWidth();
    }

    QString text_;
    bool stretches_;
    int hintWidth_ = 0;
};

StatusBar::StatusBar(const QStringList& texts, const QVector<int>& stretches, QWidget* parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    for (int i = 0; i < texts.size(); ++i) {
        // Panels beyond the end of stretches get 0: three texts with stretches {1} leave panels 2
        // and 3 at the width of their text.
        const int stretch = i < stretches.size() ? stretches.at(i) : 0;
        auto* panel = new StatusPanel(texts.at(i), stretch > 0, this);
        panel->installEventFilter(this);
        // Permanent widgets stay in view while the status bar shows a temporary message.
        addPermanentWidget(panel, stretch);
        panels_.append(panel);
    }
}

QString StatusBar::PanelText(int panel) const
{
    return panel >= 1 && panel <= PanelCount() ? panels_.at(panel - 1)->Text() : QString();
}

void StatusBar::SetPanelText(int panel, const QString& text)
{
    if (panel >= 1 && panel <= PanelCount())
        panels_.at(panel - 1)->SetText(text);
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The cast serves only to compare pointers; an object that is no panel gives -1 and raises
        // nothing.
        const auto index = panels_.indexOf(static_cast<StatusPanel*>(watched));
        if (index >= 0)
            emit PanelDblClick(static_cast<int>(index) + 1);
    }
    return QStatusBar::eventFilter(watched, event);
}

} // namespace vantrel
