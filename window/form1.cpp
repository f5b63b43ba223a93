#include "window/form1.h"

namespace vantrel {

Form1::Form1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf16(kProgramCaption));
}

} // namespace vantrel
