/*
 * Prepares the test process: it defaults to the offscreen platform, sets up the web engine, lets
 * gtest take its flags, creates the titled application, sizes the offscreen screen and runs every
 * test.
 */
#include "application.h"
#include "offscreen_screen.h"
#include "web_engine_setup.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    kelvarin::PrepareWebEngine();
    ::testing::InitGoogleTest(&argc, argv);
    kelvarin::platform::Application application(argc, argv);
    application.SetTitle(QStringLiteral("Orvane - Kelvarin"));
    kelvarin::testing::SetOffscreenScreenSize(kelvarin::testing::kTestScreenSize);
    return RUN_ALL_TESTS();
}
