#pragma once

#include <QStringList>

class QCoreApplication;

// Qt's own texts (file dialogs, standard buttons, the edit fields' context menus) in the system's
// language, or in Chinese when the system's is not Chinese: the program's own texts are Chinese.
namespace Qt_Translations {

// The folders searched for qtbase_*.qm: Qt's own translations folder, then "translations"
// beside the executable (where the Windows installer puts them).
QStringList Folders();

// Loads and installs the translation; false when no file was found (Qt's English stays).
bool Install(QCoreApplication& app);

// Before the application object: Qt's file dialog writes its dates by the system's time locale,
// so a system that is not Chinese is given a Chinese one for dates alone (Linux; nothing on
// Windows). Call Keep_C_Library_Locale after the application object is made.
void Prefer_Chinese_Dates();
void Keep_C_Library_Locale();

} // namespace Qt_Translations
