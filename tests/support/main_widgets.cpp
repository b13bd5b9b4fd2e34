#include "data/SessionStandIn.h"
#include "support/MachineSuiteFolder.h"
#include "support/TSqlRecordingSession.h"
#include "ui/widgets/GuardedApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Windows are real but never reach a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ignoreMachineSuiteFolder();
    // The program's own application object, with its general error handler.
    ui::GuardedApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const auto recording = recordAsSqlServerIfAsked();
    return RUN_ALL_TESTS();
}
