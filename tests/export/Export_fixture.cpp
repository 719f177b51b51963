// Writes the workbooks the export test cannot make through qx580-tool: a project whose areas
// fill more than one sheet (with a small row limit), and one whose remark is longer than a cell
// holds, so the write fails half-way.
#include "export/Project_workbook.h"
#include "model/Rebound_project.h"
#include "util/Gbk_codec.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: export_fixture continuation|long-text OUT.xlsx\n");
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
    } else {
        return 2;
    }
    return Write_Project_Workbook(argv[2], project, options) ? 0 : 1;
}
