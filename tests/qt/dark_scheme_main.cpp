// Runs the dark-scheme tests inside one QApplication under a dark colour
// scheme as a desktop sets it: the qt6ct platform theme with its "darker"
// colours and the Fusion style, configured in a folder of the run's own.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::filesystem::path config =
        std::filesystem::temp_directory_path() / ("qv-dark-scheme-" + std::to_string(getpid()));
    std::filesystem::create_directories(config / "qt6ct");
    std::ofstream(config / "qt6ct" / "qt6ct.conf") << "[Appearance]\n"
                                                      "color_scheme_path=/usr/share/qt6ct/colors/darker.conf\n"
                                                      "custom_palette=true\n"
                                                      "style=Fusion\n";
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.string()));
    qputenv("QT_QPA_PLATFORMTHEME", "qt6ct");
    int status = 1;
    {
        QApplication application(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    std::filesystem::remove_all(config);
    return status;
}
