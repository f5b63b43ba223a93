#pragma once

#include <QMainWindow>

namespace vantrel {

// The editor's main window: the grid of source files, the option panels and the one button that
// starts a run.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
};

// The caption of the main window; the restarter shows it in its success message.
inline constexpr const char16_t* kProgramCaption = u"Quorlin文件批量处理工厂";

} // namespace vantrel
