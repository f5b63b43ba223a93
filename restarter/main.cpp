#include <QCoreApplication>

// The update restarter. Its modes come with the update work; for now it starts and ends cleanly.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return 0;
}
