/*
 * Records the home folder, creates the application object, then builds the windows and runs the
 * event loop; a standard exception caught here is shown in a box and ends the program with code 1.
 */
#include "config/Rebound_tester_config.h"
#include "ui/Application_windows.h"
#include "ui/Guarded_application.h"
#include "ui/Main_Form_Unit.h"
#include "ui/Ui_Prompts.h"

#include <exception>
#include <filesystem>

int main(int argc, char** argv) {
    // The home folder is where the program was started, not where the executable lives.
    std::error_code ec;
    // With an error code passed, current_path does not throw; on failure it returns an empty path.
    Config().Set_App_Dir(std::filesystem::current_path(ec));
    Guarded_Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QX580 数显回弹仪"));
    try {
        Application_Windows windows;
        windows.Main_Form->showMaximized();
        return QApplication::exec();
    } catch (const std::exception& error) {
        Ui_Prompts::Get().Error_Box(QString::fromLocal8Bit(error.what()));
    }
    return 1;
}
