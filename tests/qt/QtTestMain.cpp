#include <gtest/gtest.h>

#include "qt/GameApplication.h"

int main(int argc, char** argv) {
    // The Qt tests run without a display: offscreen, on a fixed 1024 by 768 screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" QUILLORN_OFFSCREEN_CONFIG);
    quillorn::GameApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
