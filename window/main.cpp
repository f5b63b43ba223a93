#include "platform/environment.h"
#include "window/form1.h"
#include "window/qt_translations.h"
#include "window/startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    vantrel::LoadQtChineseTranslations(app);
    vantrel::Form1 form({vantrel::ProgramFolder() + QStringLiteral("/"), QString(), QString()});
    vantrel::AttachTermination(form);
    form.Start();
    form.ShowOnScreen();
    return app.exec();
}
