/*
 * Sets up the input for report rendering and reads the result back. Make_Home copies the bundled
 * templates into a home folder and points the configuration there, while Make_Demo_Project fills a
 * project with fixed values through Fill_Area. Pdf_Text then turns a finished PDF into a string
 * that a test can search. The remaining helpers convert paths and move raw bytes to and from disk.
 */
#pragma once

// Shared by the report tests: a demo project, a home folder with templates, PDF text.

#include "config/Rebound_tester_config.h"
#include "model/Rebound_project.h"
#include "util/Gbk_codec.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include <filesystem>
#include <fstream>

#include "Host_program.h"

namespace Report_Test {

// Goes through UTF-16, so Chinese characters in a path do not depend on the system code page on
// Windows.
inline std::filesystem::path U8_Path(const QString& text) {
    return std::filesystem::path(text.toStdU16String());
}

inline void Write_File(const std::filesystem::path& path, const QByteArray& bytes) {
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps line ends as given, and trunc drops whatever an earlier file at this path
    // held.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.constData(), bytes.size());
}

inline QByteArray Read_File(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty array, not an error.
    return QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
}

// The cast to char8_t makes the path decode the name as UTF-8 instead of the narrow system
// encoding, so kind_utf8 must hold UTF-8 bytes.
inline std::filesystem::path Bundled_Template(const char* kind_utf8) {
    return std::filesystem::path(QX580_SOURCE_DIR) / "data/home/Report" /
           std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(kind_utf8))) /
           std::filesystem::path(u8"默认模版");
}

// A home folder holding the bundled templates, with the configuration pointed at it.
inline void Make_Home(const std::filesystem::path& home, Rebound_Tester_Config& config) {
    for (const char* kind : {"构件", "测区"}) {
        auto folder =
            home / "Report" / std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(kind)));
        // copy_file does not create folders, so this has to come first; a folder that already
        // exists is fine.
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(Bundled_Template(kind), folder / std::filesystem::path(u8"默认模版"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    config.Set_App_Dir(home);
    config.Reset_Config();
}

// The readings cycle through base plus 0, 2, 4, 1, 3, so base 36 gives 36, 38, 40, 37, 39, 36 and
// so on, never above base + 4. The average and strength are stored as given, not worked out from
// the readings.
inline void Fill_Area(R_Area& area, int base, float strength) {
    for (int i = 0; i < 16; ++i)
        area.Rebounds[i] = static_cast<uint8_t>(base + (i * 7) % 5);
    area.Depth_Index = 3;
    area.Angle_Index = 0;
    area.Side_Index = 0;
    area.Rebound_Avg = static_cast<float>(base) + 2.0f;
    area.Strength_Corrected = strength;
}

// Three evaluated components with a few areas each, all ticked, project details filled.
inline void Make_Demo_Project(Rebound_Project& project) {
    project.Project_Name = Gbk("滨江花园3#楼主体结构");
    project.Project_Address = Gbk("江苏省南京市江宁区滨江路88号");
    project.Agent_Unit = Gbk("南京滨江置业有限公司");
    project.Constructor = Gbk("中建八局第三建设有限公司");
    project.Design_Unit = Gbk("南京市建筑设计研究院");
    project.Supervision_Unit = Gbk("江苏建科监理有限公司");
    project.Examine_Unit = Gbk("南京市建设工程质量检测中心");
    project.Examine_Unit_Address = Gbk("南京市鼓楼区中山北路100号");
    project.Phone_No = "025-83000000";
    project.Report_Serial = "HT-2026-0158";
    project.Examine_Serial = "JC-0158";
    project.Architecture_Type = 1;
    project.Report_Date = "2026-12-18";
    project.Agent_Date = "2026-12-10";
    project.Construction_Date = "2026-06-01";
    const char* names[] = {"3F-KZ1 框架柱", "3F-KL2 框架梁", "4F-B1 楼板"};
    const int areas[] = {10, 5, 4};
    for (int c = 0; c < 3; ++c) {
        R_Component* component = project.New_Component();
        component->Name = Gbk(names[c]);
        component->Test_Date = "2026-12-15";
        component->Produced_Date = "2026-07-02";
        component->Curve_File = Gbk("统一2011.CUR");
        component->Device_Num = "QX580-1024";
        component->Tester = Gbk("王工");
        component->Certificate_Serial = "SG-3321";
        component->Strength_Grade = 2;
        component->Pump_Tag = 1;
        // Tops up to the wanted count whatever number New_Component starts with, so the indexes
        // used below exist.
        while (component->Get_Areas_Number() < static_cast<unsigned>(areas[c]))
            component->Add_Area();
        // For c = 1 and a = 4 the base is 36 + 0 + 1 = 37 and the strength 32.0 + 2.8 + 1 = 35.8.
        for (int a = 0; a < areas[c]; ++a)
            Fill_Area(component->Area(a), 36 + a % 4 + c, 32.0f + a * 0.7f + c);
        component->Depth_Avg_Index = 3;
        // These summary figures are literals shifted by c and do not follow changes to the areas.
        // Strength_Min does match the first area, the weakest one, at 32.0 + c.
        component->Strength_Avg = 35.2f + c;
        component->Strength_Sd = 1.84f;
        component->Strength_Min = 32.0f + c;
        component->Strength_E = 32.2f + c;
        component->Set_Checked(true);
    }
}

// Without blanks: the text extraction drops or adds blanks around Chinese characters.
inline QString Squeezed(QString text) {
    // Form feeds are not in the set, so page breaks survive. Text compared with the result must
    // contain no blanks either.
    text.remove(QRegularExpression(QStringLiteral("[ \\t\\n]")));
    return text;
}

// The text of a PDF as pdftotext gives it (pages separated by form feeds).
inline QString Pdf_Text(const std::filesystem::path& pdf, bool layout = false) {
    QStringList args;
    if (layout)
        args << "-layout";
    // The final dash makes pdftotext write to standard output instead of a file.
    args << Host_Path(pdf) << "-";
#ifdef Q_OS_WIN
    return QString::fromUtf8(Host_Output(QStringLiteral("/usr/bin/pdftotext"), args));
#else
    return QString::fromUtf8(Host_Output(QStringLiteral("pdftotext"), args));
#endif
}

} // namespace Report_Test
