#include "platform/environment.h"
#include "platform/termination_signals.h"
#include "window/form1.h"
#include "window/qt_translations.h"
#include "window/startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Under a file-size limit a failed copy is reported, not the window gone without a word.
    vantrel::IgnoreFileSizeLimitSignal();
    QApplication app(argc, argv);
    vantrel::LoadQtChineseTranslations(app);
    vantrel::Form1 form({vantrel::ProgramFolder() + QStringLiteral("/"), QString(), QString()});
    vantrel::AttachTermination(form);
    form.Start();
    form.ShowOnScreen();
    return app.exec();
}
