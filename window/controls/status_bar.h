#pragma once

#include <QStatusBar>
#include <QVector>


namespace vantrel {

class StatusPanel;

// The status bar with its panels, numbered from 1. A double click on a panel raises
// PanelDblClick with the panel's number.
class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    // One text per panel; a panel with stretch > 0 takes that share of the free width.
    StatusBar(const QStringList& texts, const QVector<int>& stretches, QWidget* parent = nullptr);

    int PanelCount() const { return static_cast<int>(panels_.size()); }
    QString PanelText(int panel) const;
    void SetPanelText(int panel, const QString& text);

signals:
    void PanelDblClick(int panel);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    QVector<StatusPanel*> panels_;
};

} // namespace vantrel
