#pragma once

#include "config/Recent_projects.h"

#include <QString>

#include <filesystem>
#include <functional>

class QMenu;
class QWidget;

// The menu 最近打开的工程 over the list of recent projects: an entry for each, newest first; an
// entry whose file has gone is reported and leaves the list.
class Recent_Projects_Menu {
public:
    Recent_Projects_Menu(const std::filesystem::path& file, QWidget* parent);

    QMenu* Menu() const { return Menu_; }
    const Recent_Projects& List() const { return List_; }
    // The project was opened or saved: its full path goes to the front, the list is saved.
    void Remember(const QString& name);

    // An entry whose file is there was chosen.
    std::function<void(const QString& name)> Open_Hook;

private:
    void Fill();
    void Chosen(const QString& name);

    Recent_Projects List_;
    QMenu* Menu_;
};
