#include "app/GermanTranslations.h"
#include "app/GuiResources.h"
#include "app/ProcessSetup.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    wbq::PrepareProcess();
    // headless; a screen set-up of the offscreen platform given by the test is kept
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    wbq::gui::InitGuiResources();
    wbq::gui::InstallGermanTranslations();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
