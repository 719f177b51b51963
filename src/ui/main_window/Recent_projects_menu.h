#pragma once

#include "config/Recent_projects.h"

#include <QMetaObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>

class QMenu;
class QTimer;
class QWidget;

// The menu 最近打开的工程 over the list of recent projects: an entry for each, newest first; an
// entry whose file has gone is reported and leaves the list.
class Recent_Projects_Menu {
public:
    Recent_Projects_Menu(const std::filesystem::path& file, QWidget* parent);
    // Writes a list still waiting to be written.
    ~Recent_Projects_Menu();

    QMenu* Menu() const { return Menu_; }
    const Recent_Projects& List() const { return List_; }
    // The project was opened or saved: its full path goes to the front at once; the file is
    // written a moment later, once the window has shown the project, and at the latest when the
    // menu goes or the application quits.
    void Remember(const QString& name);
    // Writes the list now if it is waiting.
    void Flush();

    // An entry whose file is there was chosen.
    std::function<void(const QString& name)> Open_Hook;

private:
    void Fill();
    void Chosen(const QString& name);

    Recent_Projects List_;
    QMenu* Menu_;
    std::unique_ptr<QTimer> Save_Timer; // owned here: the menu may go first
    QMetaObject::Connection Quit_Flush;
};
