#include "config/Rebound_tester_config.h"
#include "ui/app/Application_windows.h"
#include "ui/app/Guarded_application.h"
#include "ui/app/Qt_translations.h"
#include "ui/main_window/Main_Form_Unit.h"
#include "prompts/Ui_Prompts.h"
#include "util/File_helpers.h"

#include <QScreen>

#include <exception>
#include <filesystem>

int main(int argc, char** argv) {
    Let_Oversized_Writes_Fail();
    // The home folder is where the program was started, not where the executable lives.
    std::error_code ec;
    Config().Set_App_Dir(std::filesystem::current_path(ec));
    Guarded_Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QX580 数显回弹仪"));
    Qt_Translations::Install(app);
    try {
        Application_Windows windows;
        // Without a window manager "maximised" means nothing, so the window takes the screen itself.
        windows.Main_Form->setGeometry(windows.Main_Form->screen()->availableGeometry());
        windows.Main_Form->showMaximized();
        // Files given on the command line (a double click on a project, several components):
        // opened and imported as the menu commands do, once the window is up.
        windows.Main_Form->Open_Files(QApplication::arguments().mid(1));
        return QApplication::exec();
    } catch (const std::exception& error) {
        Ui_Prompts::Get().Error_Box(QString::fromLocal8Bit(error.what()));
    }
    return 1;
}
