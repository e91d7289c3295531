#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv) {
    // Fonts and widgets need an application; no display is needed to measure or paint.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
