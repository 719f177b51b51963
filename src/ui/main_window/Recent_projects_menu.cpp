#include "ui/main_window/Recent_projects_menu.h"

#include "prompts/Ui_Prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

namespace {
// After the paint that follows an open: the write (and its flush to disk) is no part of opening.
constexpr int Save_Delay_Ms = 200;
} // namespace

Recent_Projects_Menu::Recent_Projects_Menu(const std::filesystem::path& file, QWidget* parent)
    : List_(file), Menu_(new QMenu(QStringLiteral("最近打开的工程(&R)"), parent)) {
    Menu_->setObjectName(QStringLiteral("Recent_Menu"));
    Save_Timer = std::make_unique<QTimer>();
    Save_Timer->setSingleShot(true);
    Save_Timer->setInterval(Save_Delay_Ms);
    QObject::connect(Save_Timer.get(), &QTimer::timeout, Save_Timer.get(), [this] { List_.Save(); });
    if (QCoreApplication* app = QCoreApplication::instance())
        Quit_Flush = QObject::connect(app, &QCoreApplication::aboutToQuit, Save_Timer.get(), [this] { Flush(); });
    List_.Load();
    Fill();
}

Recent_Projects_Menu::~Recent_Projects_Menu() {
    QObject::disconnect(Quit_Flush);
    Flush();
}

void Recent_Projects_Menu::Remember(const QString& name) {
    List_.Add(QFileInfo(name).absoluteFilePath().toStdString());
    Save_Timer->start();
    Fill();
}

void Recent_Projects_Menu::Flush() {
    if (!Save_Timer->isActive())
        return;
    Save_Timer->stop();
    List_.Save();
}

void Recent_Projects_Menu::Fill() {
    Menu_->clear();
    int number = 0;
    for (const std::string& path : List_.Paths()) {
        const QString name = QString::fromStdString(path);
        QAction* entry =
            Menu_->addAction(QStringLiteral("&%1 %2").arg(++number).arg(QDir::toNativeSeparators(name)));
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
        Save_Timer->stop();
        List_.Save();
        Fill();
        return;
    }
    if (Open_Hook)
        Open_Hook(name);
}
