#include "window/form1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    vantrel::Form1 form;
    form.show();
    return app.exec();
}
