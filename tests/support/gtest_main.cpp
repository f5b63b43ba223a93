#include <QApplication>
#include <gtest/gtest.h>

// The services pump the Qt event loop while they wait, so every test program owns an application.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
