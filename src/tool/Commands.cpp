/*
 * Describes the commands of the command-line tool in one table: name, one-line summary, help text,
 * accepted options and the function that runs the command. Tool_Commands builds the table on its
 * first call and returns the same one afterwards. The entries only describe; the Run_ functions do
 * the work and check their own required options, as Run_Export does for --xlsx. The option list,
 * the help text and the strings a Run_ function asks its arguments for are separate copies, so a
 * renamed option has to change in all three.
 */
#include "tool/Commands.h"

namespace {

// The fields are the long name, the short alias or nullptr, and whether a value follows. `--home
// DIR` therefore takes a value and has no alias. Every command in the table lists it.
const Option_Def Home{"--home", nullptr, true};
// A plain switch that takes no value, with -h as its short form. Like Home it stands in every
// command's list; a new command has to name both itself, as nothing here adds them.
const Option_Def Help{"--help", "-h", false};
// Listed by evaluate, batch, report and export, the commands that call Tool_Curve_Dir, which falls
// back to the configured folder when the option is absent. dump, import and the two make commands
// leave it out.
const Option_Def Curve_Dir{"--curve-dir", nullptr, true};

} // namespace

// A new command needs an entry with its five parts in the same order and a Run_ function that
// takes the context and the arguments. Mark an option true only if it carries a value:
// Run_Evaluate reads a file name from --save but only asks whether --force is there. Run_Make_Cmp
// reads --area as a list, one entry for each area. Ranges quoted in the help, such as 0-8 for
// --grade or at most 50 areas, repeat by hand the checks in Fill_Head and Run_Make_Cmp and must
// follow them.
const std::vector<Tool_Command>& Tool_Commands() {
    // Built when first asked for, not at program start. Each help text is a run of neighbouring
    // string literals that the compiler joins into one, so every printed line needs its own \n.
    // The export usage relies on this: its first literal ends in a space, not a line break, and
    // "[--all]" continues the same line.
    static const std::vector<Tool_Command> commands = {
        {"dump",
         "print the project read from *.prj and *.cmp files",
         "usage: qx580-tool dump [--home DIR] FILE...\n"
         "  Reads each *.prj (appending its components) and each *.cmp into one project and prints\n"
         "  it as {\"project\": {...}}. A file that cannot be read is named on standard error and\n"
         "  nothing is printed (exit 1).\n",
         {Home, Help},
         Run_Dump},
        {"evaluate",
         "evaluate every component as the calculate command does",
         "usage: qx580-tool evaluate [--home DIR] [--curve-dir DIR] [--save OUT.prj [--force]] FILE...\n"
         "  Reads the files as dump does, evaluates every component in order with its curve from\n"
         "  DIR/curve (or --curve-dir) and prints the project with \"message\", \"text\" and\n"
         "  \"warnings\" (areas outside what the curve converts) per component. --save writes the\n"
         "  evaluated project; an existing OUT is replaced only with --force, never when it is one\n"
         "  of the input files. When any input file fails, nothing is printed or written and an\n"
         "  existing OUT stays as it was. The tool keeps no stale results: results are computed\n"
         "  here on demand, and the other commands show a file's results as stored in it. A\n"
         "  component with cores also gets \"core_correction\": {\"cores\", \"left_out\", \"amount\",\n"
         "  \"corrected\", \"message\"} (amount and corrected null with fewer than 6 cores).\n",
         {Home, Help, Curve_Dir, {"--save", nullptr, true}, {"--force", nullptr, false}},
         Run_Evaluate},
        {"batch",
         "evaluate the ticked components as one batch",
         "usage: qx580-tool batch [--home DIR] [--curve-dir DIR] [--all] FILE...\n"
         "  Pools the areas of the ticked components (every component with --all) and prints\n"
         "  {\"batch\": {...}} with the status-strip texts and the JGJ/T23-2011 \"checks\". The\n"
         "  question for fewer than 5 areas is answered Yes and written to standard error. Each\n"
         "  component's areas convert with its own curve and pumped tag (\"Curve_Files\" lists the\n"
         "  curves used). The cores of the ticked components give \"core_correction\", applied to\n"
         "  every pooled area (absent without cores). When an input file fails, nothing is printed.\n",
         {Home, Help, Curve_Dir, {"--all", nullptr, false}},
         Run_Batch_Command},
        {"import",
         "import component files into a new project file",
         "usage: qx580-tool import [--home DIR] --out OUT.prj [--force] FILE.cmp...\n"
         "  Imports the component files and saves the project; an existing OUT is replaced only\n"
         "  with --force, never when it is one of the input files. When any input file fails,\n"
         "  nothing is written and OUT stays as it was.\n",
         {Home, Help, {"--out", "-o", true}, {"--force", nullptr, false}},
         Run_Import},
        {"make-curve",
         "write a curve file holding the four built-in tables",
         "usage: qx580-tool make-curve [--home DIR] OUT.CUR [--name NAME]\n"
         "  Writes the built-in angle, face, conversion and pumped tables; the curve's name is\n"
         "  NAME (default 测强曲线; the file keeps its first 8 bytes in GBK).\n",
         {Home, Help, {"--name", nullptr, true}},
         Run_Make_Curve},
        {"make-cmp",
         "write an instrument component file (*.cmp)",
         "usage: qx580-tool make-cmp [--home DIR] OUT.cmp [--name NAME] [--date YYYY-MM-DD]\n"
         "         [--device-type TEXT] [--device-num TEXT] [--curve FILE.CUR] [--grade 0-8]\n"
         "         [--pump 0|1] [--style 0-2] [--depth-avg 0-13] --area AREA...\n"
         "  AREA is sixteen readings separated by commas, optionally followed by\n"
         "  :ANGLE:SIDE:DEPTH codes, for instance 30,31,...,45:0:0:3. At most 50 areas.\n",
         {Home,
          Help,
          {"--name", nullptr, true},
          {"--date", nullptr, true},
          {"--device-type", nullptr, true},
          {"--device-num", nullptr, true},
          {"--curve", nullptr, true},
          {"--grade", nullptr, true},
          {"--pump", nullptr, true},
          {"--style", nullptr, true},
          {"--depth-avg", nullptr, true},
          {"--area", nullptr, true}},
         Run_Make_Cmp},
        {"report",
         "render the configured reports to one PDF file",
         "usage: qx580-tool report [--home DIR] [--curve-dir DIR] --pdf OUT.pdf [--force] [--all]\n"
         "         [--batch] FILE...\n"
         "  Reads the files as dump does and renders what the print command would print: the\n"
         "  component report of the ticked components, or one area report per ticked component\n"
         "  (Setting/Config.ini below the home directory chooses, with the templates of\n"
         "  Report/构件 and Report/测区). --all ticks every component first. --batch evaluates the\n"
         "  ticked components as one batch (as batch does) and gives its figures and checks to the\n"
         "  component report, as the window does with its batch box ticked; a batch that stops is\n"
         "  reported and the report is rendered without it (exit 1). The print command's\n"
         "  messages go to standard error. An existing OUT is replaced only with --force, never when\n"
         "  it is one of the input files. When any input file fails, no PDF is written and an\n"
         "  existing OUT stays as it was.\n",
         {Home,
          Help,
          Curve_Dir,
          {"--pdf", nullptr, true},
          {"--force", nullptr, false},
          {"--all", nullptr, false},
          {"--batch", nullptr, false}},
         Run_Report},
        {"export",
         "write the project to one Excel workbook (*.xlsx)",
         "usage: qx580-tool export [--home DIR] [--curve-dir DIR] --xlsx OUT.xlsx [--force] [--batch] "
         "[--all]\n"
         "         FILE...\n"
         "  Reads the files as dump does and writes the sheets 工程信息, 构件汇总 and 测区明细 as the\n"
         "  window shows the project (components never evaluated have empty result cells). --batch\n"
         "  adds 批量评定: the ticked components as one batch, as the batch box gives it (the question\n"
         "  for fewer than 5 areas is answered Yes and written to standard error). --all ticks every\n"
         "  component first. An existing OUT is replaced only with --force, never when it is one of\n"
         "  the input files; when any file cannot be read, or the batch stops, nothing is written.\n",
         {Home,
          Help,
          Curve_Dir,
          {"--xlsx", nullptr, true},
          {"--force", nullptr, false},
          {"--batch", nullptr, false},
          {"--all", nullptr, false}},
         Run_Export},
    };
    // Refers to the static table, so the reference and pointers to its entries stay valid until
    // the program ends, and no call copies the texts.
    return commands;
}
