#include "config/Rebound_tester_config.h"
#include "prompts/Ui_Prompts.h"
#include "ui/app/Application_windows.h"
#include "ui/app/Guarded_application.h"
#include "ui/app/Qt_translations.h"
#include "ui/main_window/Main_Form_Unit.h"
#include "util/File_helpers.h"

#include <QScreen>
#include <QStandardPaths>

#include <exception>
#include <filesystem>

int main(int argc, char** argv) {
    Let_Oversized_Writes_Fail();
    Remove_Temporaries_On_Signal();
    Qt_Translations::Prefer_Chinese_Dates();
    Guarded_Application app(argc, argv);
    Qt_Translations::Keep_C_Library_Locale();
#ifdef _WIN32
    // Windows: the program lives in Program Files, which users cannot write, so the home folder
    // is Documents\QX580, made on the first start from the copy installed beside the program.
    const std::filesystem::path home =
        std::filesystem::path(
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdU16String()) /
        "QX580";
    Prepare_Home_Folder(home, std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String()) /
                                  "home");
    Config().Set_App_Dir(home);
    // File dialogs start in the current folder: the home folder, as on Linux, not Program Files.
    std::error_code ec;
    std::filesystem::current_path(home, ec);
#else
    // The home folder is where the program was started, not where the executable lives.
    std::error_code ec;
    Config().Set_App_Dir(std::filesystem::current_path(ec));
#endif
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
