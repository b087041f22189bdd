// One main for every test executable: a QApplication (offscreen unless a display test) around GoogleTest.
#include <QApplication>
#include <cstdlib>
#include <string_view>
#include <gmock/gmock.h>

int main(int argc, char** argv) {
#ifndef VO_DISPLAY_TEST
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
#endif
    ::testing::InitGoogleMock(&argc, argv);
    // Listing tests (ctest discovery) needs no application object.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]).starts_with("--gtest_list_tests")) return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
