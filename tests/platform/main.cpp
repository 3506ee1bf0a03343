#include "application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Test discovery runs this program outside ctest, without its environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    kelvarin::platform::Application application(argc, argv);
    return RUN_ALL_TESTS();
}
