/*
 * Keeps a menu in step with the stored list of recent projects. Remember and a choice whose file
 * is missing both change the list, save it and rebuild the menu through Fill; a choice whose file
 * exists goes to Open_Hook, if one is set.
 */
#include "ui/main_window/Recent_projects_menu.h"

#include "prompts/Ui_Prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

Recent_Projects_Menu::Recent_Projects_Menu(const std::filesystem::path& file, QWidget* parent)
    : List_(file), Menu_(new QMenu(QStringLiteral("最近打开的工程(&R)"), parent)) {
    Menu_->setObjectName(QStringLiteral("Recent_Menu"));
    List_.Load();
    Fill();
}

void Recent_Projects_Menu::Remember(const QString& name) {
    List_.Add(QFileInfo(name).absoluteFilePath().toStdString());
    List_.Save();
    Fill();
}

void Recent_Projects_Menu::Fill() {
    Menu_->clear();
    int number = 0;
    for (const std::string& path : List_.Paths()) {
        const QString name = QString::fromStdString(path);
        // The path is put in last, so a % in it is not taken for a place marker.
        QAction* entry =
            Menu_->addAction(QStringLiteral("&%1 %2").arg(++number).arg(QDir::toNativeSeparators(name)));
        // The path as stored, not the label with native separators, since List_.Remove is given
        // this name.
        entry->setData(name);
        QObject::connect(entry, &QAction::triggered, Menu_, [this, name] { Chosen(name); });
    }
    Menu_->setEnabled(number > 0);
}

void Recent_Projects_Menu::Chosen(const QString& name) {
    if (!QFileInfo::exists(name)) {
        Ui_Prompts::Get().Message(
            QStringLiteral("工程文件[%1]导入失败！").arg(QDir::toNativeSeparators(name)));
        List_.Remove(name.toStdString());
        List_.Save();
        Fill();
        return;
    }
    if (Open_Hook)
        Open_Hook(name);
}
