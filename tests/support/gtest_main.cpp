#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The services pump the Qt event loop while they wait, so every test program owns an application.
// Settings and the App Paths store are read from a private configuration folder, never the user's.
int main(int argc, char** argv)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.filePath(QStringLiteral("home")).toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", config.filePath(QStringLiteral("system")).toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
