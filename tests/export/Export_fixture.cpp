// Writes the workbooks the export test cannot make through qx580-tool: a project whose areas
// fill more than one sheet (with a small row limit), and one whose remark is longer than a cell
// holds, so the write fails half-way; and a project file with cores (and a factor of 1.05 beside
// it), which the tool then evaluates and exports.
#include "export/Project_workbook.h"
#include "model/Rebound_project.h"
#include "util/Gbk_codec.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: export_fixture continuation|long-text OUT.xlsx | cores OUT.prj\n");
        return 2;
    }
    Rebound_Project project;
    Workbook_Options options;
    if (std::strcmp(argv[1], "continuation") == 0) {
        // Three components of 3 areas on sheets of 4 rows: 4 + 4 + 1.
        for (int i = 0; i < 3; ++i) {
            R_Component* c = project.New_Component();
            c->Name = Gbk("构件" + std::to_string(i + 1));
            c->Areas_Number = 3;
            for (int a = 0; a < 3; ++a) {
                c->Area(unsigned(a)).Rebounds[0] = static_cast<uint8_t>(10 * (i + 1) + a);
            }
        }
        options.Area_Rows_Per_Sheet = 4;
    } else if (std::strcmp(argv[1], "long-text") == 0) {
        R_Component* c = project.New_Component();
        c->Bak_Info = std::string(40000, 'x');
    } else if (std::strcmp(argv[1], "cores") == 0) {
        const int readings[] = {30, 30, 30, 35, 35, 35};
        const float cores[] = {25.0f, 26.0f, 24.0f, 33.0f, 34.0f, 32.2f};
        for (int k = 0; k < 2; ++k) {
            R_Component* c = project.New_Component();
            c->Name = Gbk(k == 0 ? "梁C" : "梁D");
            c->Curve_File = Gbk("统一2011.CUR");
            c->Areas_Number = 6;
            for (int a = 0; a < 6; ++a) {
                R_Area& area = c->Area(unsigned(a));
                std::memset(area.Rebounds, readings[a], 16);
                area.Depth_Index = 1;
                area.Reserved = k == 0 ? cores[a] : 0.0f;
            }
            c->Set_Checked(true);
            if (k == 1)
                c->Core_Strength_Corr = 1.05f;
        }
        std::ofstream out(argv[2], std::ios::binary);
        return project.Write(out) && out.flush() ? 0 : 1;
    } else {
        return 2;
    }
    return Write_Project_Workbook(argv[2], project, options) ? 0 : 1;
}
