#pragma once

#include "config/Rebound_tester_config.h"
#include "ui/dialogs/About_Form_Unit.h"
#include "ui/app/Application_windows.h"
#include "ui/main_window/Areas_grid_delegate.h"
#include "ui/main_window/Main_Form_Unit.h"
#include "ui/dialogs/Permission_Setting_Form_Unit.h"
#include "ui/dialogs/Project_Info_Form_Unit.h"
#include "util/File_helpers.h"
#include "util/Gbk_codec.h"
#include "util/S_clock.h"

#include "Scripted_prompts.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>

// A fresh home folder with a curve folder, the windows of a run and the scripted prompts.
struct Window_Fixture {
    // `config_ini`: the bytes of Setting/Config.ini the window finds at its start (none when empty).
    explicit Window_Fixture(const QStringList& curve_files = {QStringLiteral("统一2011.CUR")},
                            const std::string& config_ini = {}) {
        S_Set_Today({2024, 5, 6});
        Home = std::filesystem::path(Dir.path().toStdU16String());
        // The report settings look for their templates at the first showing.
        for (const auto& kind : {std::filesystem::path(u8"测区"), std::filesystem::path(u8"构件")}) {
            const auto folder = Home / "Report" / kind;
            std::filesystem::create_directories(folder);
            std::ofstream(folder / std::filesystem::path(u8"默认模版")) << "<p>{{工程名称}}</p>";
        }
        if (!curve_files.isEmpty()) {
            std::filesystem::create_directories(Home / "curve");
            for (const QString& name : curve_files)
                std::ofstream(Home / "curve" / name.toStdU16String()) << "x";
        }
        if (!config_ini.empty()) {
            std::filesystem::create_directories(Home / "Setting");
            std::ofstream(Home / "Setting" / "Config.ini", std::ios::binary) << config_ini;
        }
        Config().Set_App_Dir(Home);
        Windows = std::make_unique<Application_Windows>();
        Form = Windows->Main_Form.get();
        Form->resize(1400, 800);
        Form->show();
        QCoreApplication::processEvents();
    }
    ~Window_Fixture() {
        Form->Closing = true; // no close prompt while the fixture goes
        Windows.reset();
        S_Clear_Today();
    }

    // A component with `areas` areas whose readings are all `reading`, shown in the window.
    R_Component& Add_Component(unsigned areas, uint8_t reading = 0) {
        R_Component* c = Form->Project().New_Component();
        c->Curve_File = Gbk("统一2011.CUR");
        c->Areas_Number = 0;
        for (unsigned i = 0; i < areas; ++i) {
            c->Add_Area();
            for (auto& r : c->Area(i).Rebounds)
                r = reading;
        }
        return *c;
    }

    QTableWidget* Grid() const { return Form->ui->Areas_Grid; }
    QString Cell(int row, int column) const {
        auto* item = Grid()->item(row, column);
        return item ? item->text() : QString();
    }

    // Opens the cell editor on a grid cell (0-based row of the table).
    QLineEdit* Edit_Cell(int row, int column) {
        Grid()->setCurrentCell(row, column);
        Grid()->editItem(Grid()->item(row, column));
        QCoreApplication::processEvents();
        return Form->Grid_Delegate->Editor();
    }

    // Types key by key into whatever cell editor is open, letting queued moves run in between.
    void Type(const QString& keys) {
        for (QChar key : keys) {
            QLineEdit* editor = Form->Grid_Delegate->Editor();
            QVERIFY(editor);
            QTest::keyClicks(editor, QString(key));
            QCoreApplication::processEvents();
        }
    }

    QTemporaryDir Dir;
    std::filesystem::path Home;
    Scripted_Prompts Prompts;
    std::unique_ptr<Application_Windows> Windows;
    TMain_Form* Form = nullptr;
};
