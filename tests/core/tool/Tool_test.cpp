/*
 * Runs the command-line tool as a separate process in a scratch folder and checks its exit status,
 * its two output streams and the files it leaves. Tool() starts the program, waits for it and
 * returns what it caught. The tests mostly make their inputs with the tool's own commands
 * (make-curve, make-cmp, import) before the command under test reads them. The expected statuses
 * are 0 for success, 1 for a failed input, evaluation or write, and 2 for a usage error. The tests
 * are compiled only when QX580_TOOL_PATH names the program.
 */
#include "Util_Scratch_Dir.h"
#include "curves/Strength_curve2.h"
#include "evaluation/Caculate2.h"
#include "evaluation/Component_evaluation.h"
#include "model/Rebound_project.h"
#include "util/File_helpers.h"
#include "util/Gbk_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#endif

#ifdef QX580_TOOL_PATH

namespace fs = std::filesystem;

namespace {

struct Tool_Run {
    // Stays -1 when no exit code could be had, a value that matches none of the statuses the tests
    // expect.
    int status = -1;
    std::string out, err;
};

std::string Slurp(const fs::path& p) {
    // Binary mode keeps line ends and NULs as they are, which the byte comparisons need. A missing
    // file gives an empty string just as an empty file does, so tests that must tell them apart
    // ask fs::exists.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

#ifdef _WIN32
// The words of `args` as the shell splits them: blanks separate, single quotes keep everything.
std::vector<std::string> Shell_Words(const std::string& args) {
    // Covers the part of the shell's syntax that the tests use, so that one argument text serves
    // both platforms. Double quotes and backslashes are ordinary characters here, and the bytes of
    // a UTF-8 character can match neither a blank nor a quote.
    std::vector<std::string> words;
    std::string word;
    bool in_word = false, quoted = false;
    for (char c : args) {
        if (c == '\'') {
            quoted = !quoted;
            // A quote begins a word even if nothing stands between it and its partner, so '' gives
            // an empty argument. Quoted and bare parts that touch join into one word.
            in_word = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            // Several blanks in a row end one word, not several empty ones.
            if (in_word)
                words.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    // The last word has no blank after it to end it.
    if (in_word)
        words.push_back(word);
    return words;
}

// One argument of a Windows command line, quoted so that the C runtime splits it back unchanged.
std::wstring Command_Line_Word(const std::wstring& arg) {
    // An empty argument must take the quoted way, or it would vanish from the command line.
    // Backslashes alone need no quoting, as they are special only before a double quote.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring quoted = L"\"";
    for (std::size_t i = 0;; ++i) {
        // Backslashes are counted as a run first, because what they mean depends on the character
        // after the run.
        std::size_t backslashes = 0;
        while (i < arg.size() && arg[i] == L'\\') {
            ++i;
            ++backslashes;
        }
        if (i == arg.size()) {
            // The closing quote will follow this run, so each backslash is doubled; otherwise the
            // last one would escape that quote and the argument would run on into the next.
            quoted.append(backslashes * 2, L'\\');
            break;
        }
        // Before a quote, n backslashes become 2n + 1: one backslash and a quote turn into three
        // backslashes and the quote, which are split back into the original two characters. Before
        // other characters the run stays as it is.
        quoted.append(arg[i] == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        quoted += arg[i];
    }
    return quoted + L"\"";
}

HANDLE Output_File(const fs::path& file) {
    // TRUE makes the handle inheritable; without it the child process could not write to the file.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    // CREATE_ALWAYS empties what an earlier run in the same folder left, so no old output is taken
    // for new.
    return CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}
#endif

// Runs the tool in `dir` with arguments written as for the shell; standard output and error are
// caught in files. On Windows the process is started directly, with the wide command line.
Tool_Run Tool(const Scratch_Dir& dir, const std::string& args, const fs::path& program = QX580_TOOL_PATH) {
    // The names are fixed, so each run in a folder overwrites the output of the one before. A
    // caller that needs both keeps the returned Tool_Run, which holds the texts themselves.
    const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
    Tool_Run r;
#ifdef _WIN32
    const fs::path tool = fs::path(program).make_preferred();
    std::wstring line = Command_Line_Word(tool.wstring());
    // The words are UTF-8 and become wide text here, so Chinese names do not depend on the
    // system's code page.
    for (const std::string& word : Shell_Words(args))
        line += L" " + Command_Line_Word(Path_From_Utf8(word).wstring());
    HANDLE out_file = Output_File(out), err_file = Output_File(err);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    // Without this flag the three handles below are ignored and the output would not reach the
    // files.
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = out_file;
    start.hStdError = err_file;
    PROCESS_INFORMATION process{};
    // The command line is passed through data() because CreateProcessW may write into it. The TRUE
    // lets the child inherit the output handles, and dir.Path becomes its working folder, so
    // relative names in the arguments resolve there.
    if (CreateProcessW(tool.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, dir.Path.c_str(),
                       &start, &process)) {
        // The exit code means something only once the process has ended; before that the call
        // gives the code for a running one.
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        if (GetExitCodeProcess(process.hProcess, &code))
            r.status = static_cast<int>(code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    // Closed whether or not the process started, and before the files are read back.
    CloseHandle(out_file);
    CloseHandle(err_file);
#else
    // The paths are put in single quotes so that blanks in them survive, which means they must not
    // hold a single quote themselves. args stays bare, because the shell is meant to split it and
    // take off its quotes.
    std::string command = std::string("cd '") + dir.Path.string() + "' && '" + program.string() + "' " +
                          args + " >'" + out.string() + "' 2>'" + err.string() + "'";
    int raw = std::system(command.c_str());
    // The raw value describes the shell, which hands on the tool's exit code as its own.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
    r.out = Slurp(out);
    r.err = Slurp(err);
    return r;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string Shortest(float v) {
    char text[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same float, so
    // finding it in the JSON shows that the float itself is the same and not just close.
    auto r = std::to_chars(text, text + sizeof text, v);
    return std::string(text, r.ptr);
}

// The text starts with a blank so that it can be added to a command directly. Each area has
// sixteen equal readings, so the averages are 30, 35 and 35 whichever readings an evaluation might
// leave out.
const char* const Three_Areas = " --style 1"
                                " --area 30,30,30,30,30,30,30,30,30,30,30,30,30,30,30,30:0:0:1"
                                " --area 35,35,35,35,35,35,35,35,35,35,35,35,35,35,35,35:0:0:1"
                                " --area 35,35,35,35,35,35,35,35,35,35,35,35,35,35,35,35:0:0:1";

} // namespace

// A component file made by the tool, evaluated with the bundled curve: rows 30.0 and 35.0 of the
// conversion table are the standard's (23.3 and 31.8 MPa at 0.0 mm).
TEST(Tool, Evaluates_A_Component_File_With_The_Bundled_Curve) {
    Scratch_Dir dir;
    fs::create_directories(dir / "home");
    // home/curve is not there yet: make-curve has to create the folder as well as the file.
    Tool_Run curve = Tool(dir, "make-curve home/curve/统一2011.CUR");
    ASSERT_EQ(curve.status, 0) << curve.err;
    EXPECT_EQ(fs::file_size(dir / "home" / "curve" / u8"统一2011.CUR"), 9736u);
    ASSERT_EQ(
        Tool(dir, std::string("make-cmp beam.cmp --name 梁1 --curve 统一2011.CUR") + Three_Areas).status, 0);

    Tool_Run r = Tool(dir, "--home home evaluate beam.cmp --save out.prj");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.out, R"("Name":"梁1")"));
    // The areas give 23.3, 31.8 and 31.8. Their mean is 86.9 / 3 = 28.97, shown as 29.0. The
    // squared deviations add up to about 48.2, and the root of 48.2 / 2 is 4.91, so the deviation
    // divides by n - 1.
    EXPECT_TRUE(Has(r.out, R"("message":null,"text":{"Strength_Avg":"29.0","Strength_Sd":"4.91",)"
                           R"("Strength_Min":"23.3","Strength_E":"23.3","Depth_Avg":"0.0"},"warnings":[]})"))
        << r.out;

    // The same file evaluated in this process gives the same floats, written shortest.
    Rebound_Project project;
    // The callback drops the messages; a failed import would show in the next steps.
    Import_Component_File(project, dir / "beam.cmp", "beam.cmp", [](const std::string&) {});
    Strength_Curve2 loaded;
    Caculate2 engine;
    R_Component& c = *project.Get_Component(0);
    // An empty optional means that there is no message, the counterpart of the null message in the
    // JSON above.
    ASSERT_EQ(Evaluate_Component(c, dir / "home" / "curve", engine, loaded), std::nullopt);
    EXPECT_TRUE(Has(r.out, "\"Strength_Avg\":" + Shortest(c.Strength_Avg) + ",\"Strength_Min\":" +
                               Shortest(c.Strength_Min) + ",\"Strength_Sd\":" + Shortest(c.Strength_Sd)));
    EXPECT_NEAR(c.Strength_Min, 23.3f, 0.001f);
    EXPECT_NEAR(c.Area(1).Strength_Corrected, 31.8f, 0.001f);

    Tool_Run saved = Tool(dir, "dump out.prj");
    ASSERT_EQ(saved.status, 0) << saved.err;
    // Finding the same shortest text after the save and the dump shows that the result was stored
    // in the project file without loss.
    EXPECT_TRUE(Has(saved.out, "\"Strength_Avg\":" + Shortest(c.Strength_Avg)));

    Tool_Run batch = Tool(dir, "batch --home home --all beam.cmp");
    EXPECT_EQ(batch.status, 0) << batch.err;
    // Fewer than five areas brings a question on standard error, but the command does not wait for
    // an answer and still ends with 0.
    EXPECT_TRUE(Has(batch.err, "测区数不足5个, 是否计算？"));
    EXPECT_TRUE(Has(batch.out, R"({"batch":{"areas":3,"message":null,"Curve_Files":["统一2011.CUR"],)"))
        << batch.out;
    EXPECT_TRUE(Has(batch.out, R"("text":{"Group_Strength_Avg":"29.0","Group_Strength_Sd":"4.91",)"
                               R"("Group_Strength_Min":"23.3","Group_Strength_E":"23.3",)"
                               R"("Group_Strength_Grade_Cb":"C20"},)"
                               R"("checks":{"individual":false,"few_components":true,)"
                               R"("messages":["按批检测的抽检构件数不宜少于10个"]}}})"))
        << batch.out;

    // Readings of 255 (a damaged file) evaluate as the table's last row; the figures stay, with
    // a warning beside them, and the batch's checks say the same.
    ASSERT_EQ(Tool(dir, "make-cmp worn.cmp --name 柱9 --curve 统一2011.CUR --style 2"
                        " --area 30,30,30,30,30,30,30,30,30,30,30,30,30,30,30,30"
                        " --area 255,255,255,255,255,255,255,255,255,255,255,255,255,255,255,255")
                  .status,
              0);
    // The order matters for the patterns below: worn.cmp comes first, so its warning is followed
    // by another component, while the empty list of beam.cmp closes the output.
    Tool_Run worn = Tool(dir, "--home home evaluate worn.cmp beam.cmp");
    EXPECT_EQ(worn.status, 0) << worn.err;
    EXPECT_TRUE(Has(worn.out, R"("warnings":["有测区回弹值超出测强曲线范围"]},{)")) << worn.out;
    EXPECT_TRUE(Has(worn.out, R"("warnings":[]}]}})")) << "the sound component has none";
    Tool_Run worn_batch = Tool(dir, "batch --home home --all worn.cmp");
    // The comma in front and the closing brackets behind pin the warning as the last of several
    // messages.
    EXPECT_TRUE(Has(worn_batch.out, R"(,"有测区回弹值超出测强曲线范围"]}}})")) << worn_batch.out;
}

TEST(Tool, Failed_Files_Print_Nothing_And_Failed_Evaluations_Print_Their_Message) {
    Scratch_Dir dir;
    // The component names a curve that does not exist. Its file still reads well, so evaluate
    // prints the component with a message and "-.-" for the figures, unlike the unreadable inputs
    // further down, which leave standard output empty.
    ASSERT_EQ(Tool(dir, std::string("make-cmp a.cmp --curve NONE.CUR") + Three_Areas).status, 0);
    Tool_Run r = Tool(dir, "evaluate a.cmp");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "测强曲线文件打开失败！\n");
    EXPECT_TRUE(Has(r.out, R"("message":"测强曲线文件打开失败！","text":{"Strength_Avg":"-.-")")) << r.out;

    // A file that cannot be read: its message on standard error, no project (nor a part of one)
    // on standard output.
    std::ofstream(dir / "broken.prj") << "xx";
    // A good file stands before or after the bad one in several cases: the tool must have read all
    // its inputs before it prints the first of them. The messages are compared whole, with their
    // newline, so an additional line would fail the test.
    const struct {
        const char* command;
        const char* err;
    } failed_inputs[] = {
        {"evaluate missing.prj", "工程文件[missing.prj]导入失败！\n"},
        {"evaluate missing.cmp a.cmp", "构件文件[missing.cmp]打开失败！\n"},
        {"dump a.cmp broken.prj", "工程文件[broken.prj]导入失败！\n"},
        {"batch --all a.cmp broken.prj", "工程文件[broken.prj]导入失败！\n"},
    };
    for (const auto& c : failed_inputs) {
        Tool_Run failed = Tool(dir, c.command);
        EXPECT_EQ(failed.status, 1) << c.command;
        EXPECT_EQ(failed.err, c.err) << c.command;
        EXPECT_EQ(failed.out, "") << c.command;
    }

    // The name is q, a double quote, a backslash and a tab. Each of the last three must come back
    // as a two-character escape in the JSON.
    ASSERT_EQ(Tool(dir, std::string("make-cmp q.cmp --name 'q\"\\\t'") + Three_Areas).status, 0);
    EXPECT_TRUE(Has(Tool(dir, "dump q.cmp").out, R"("Name":"q\"\\\t")")) << "texts are escaped";

    // A batch without usable areas fails with 1 but still prints its JSON, with the reason as the
    // message.
    Tool_Run batch = Tool(dir, "batch a.cmp");
    EXPECT_EQ(batch.status, 1);
    EXPECT_TRUE(
        Has(batch.out, R"({"batch":{"areas":0,"message":"没有有效的测区数据，或者测试数据少于2条！")"));
}

// Goes through import in three states: a failed input makes no file, an existing target is refused
// and left alone, and --force replaces it.
TEST(Tool, Import_Refuses_To_Replace_Without_Force) {
    Scratch_Dir dir;
    ASSERT_EQ(Tool(dir, std::string("make-cmp a.cmp") + Three_Areas).status, 0);
    Tool_Run none = Tool(dir, "import --out p.prj missing.cmp");
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(Has(none.err, "构件文件[missing.cmp]打开失败！")) << none.err;
    EXPECT_FALSE(fs::exists(dir / "p.prj"));

    ASSERT_EQ(Tool(dir, "import -o p.prj a.cmp").status, 0);
    const std::string first = Slurp(dir / "p.prj");
    // Takes the component twice, so the result would differ from the file already there; had it
    // been written, the byte comparison below would show it.
    Tool_Run again = Tool(dir, "import --out p.prj a.cmp a.cmp");
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(Has(again.err, "--force")) << again.err;
    EXPECT_EQ(Slurp(dir / "p.prj"), first);
    EXPECT_EQ(Tool(dir, "import --force --out p.prj a.cmp a.cmp").status, 0);
    Tool_Run dump = Tool(dir, "dump p.prj");
    EXPECT_EQ(dump.status, 0);
    // The "},{" after the first component shows that a second one follows, and so that the file
    // was replaced.
    EXPECT_TRUE(Has(dump.out, R"("Areas_Number":3,"Checked":0},{)")) << "two components";
}

// No command writes onto one of its own inputs, however the output is spelled or linked; the
// input stays byte for byte.
TEST(Tool, No_Command_Writes_Onto_Its_Own_Input) {
    Scratch_Dir dir;
    fs::create_directories(dir / "home" / "Setting");
    fs::copy(fs::path(QX580_SOURCE_DIR) / "data" / "home" / "Report", dir / "home" / "Report",
             fs::copy_options::recursive);
    Scratch_Dir::Write(dir / "home" / "Setting" / "Config.ini", Gbk("[系统设置]\r\n默认模板=0\r\n"));
    ASSERT_EQ(Tool(dir, "make-curve home/curve/统一2011.CUR").status, 0);
    const std::string curve = Slurp(dir / "home" / "curve" / "统一2011.CUR");
    ASSERT_EQ(Tool(dir, std::string("make-cmp a.cmp") + Three_Areas).status, 0);
    ASSERT_EQ(Tool(dir, "import --out p.prj a.cmp").status, 0);
    // A hard link is a second name for the same file, with nothing in its path to show it, so
    // comparing path texts would miss it.
    fs::create_hard_link(dir / "p.prj", dir / "hard.prj");
#ifndef _WIN32
    fs::create_symlink("p.prj", dir / "link.prj");
#endif
    const std::string cmp = Slurp(dir / "a.cmp"), prj = Slurp(dir / "p.prj");
    // All but the first case give --force, so the refusal cannot come from the rule about existing
    // files. The cases cover the same name, a longer spelling, links, and an output that matches
    // only one of several inputs.
    const char* const cases[] = {
        "evaluate --save a.cmp a.cmp",
        "evaluate --force --save ./p.prj p.prj",
        "evaluate --force --save hard.prj a.cmp p.prj",
        "import --force --out a.cmp a.cmp",
        "export --force --xlsx p.prj a.cmp p.prj",
        "report --all --force --pdf p.prj p.prj",
        // The home files they read: a template, the settings, a curve.
        "--home home report --all --force --pdf home/Report/构件/默认模版 a.cmp",
        "--home home report --all --force --pdf home/Setting/Config.ini a.cmp",
        "--home home evaluate --force --save home/curve/统一2011.CUR a.cmp",
        "--home home export --force --xlsx home/curve/统一2011.CUR a.cmp",
#ifndef _WIN32
        "evaluate --force --save link.prj p.prj",
        "report --all --force --pdf link.prj a.cmp p.prj",
#endif
    };
    for (const char* args : cases) {
        Tool_Run r = Tool(dir, args);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_TRUE(Has(r.err, "a command never writes onto its own input")) << args << r.err;
        // Compared after each command, so a damaged input is reported with the command that
        // damaged it.
        EXPECT_EQ(Slurp(dir / "a.cmp"), cmp) << args;
        EXPECT_EQ(Slurp(dir / "p.prj"), prj) << args;
    }
    EXPECT_EQ(Slurp(dir / "home" / "curve" / "统一2011.CUR"), curve);
    EXPECT_EQ(Slurp(dir / "home" / "Setting" / "Config.ini"), Gbk("[系统设置]\r\n默认模板=0\r\n"));
}

// A name longer than its field is cut between characters: 框架柱一 is eight bytes, the field keeps
// seven, so 一 goes whole.
TEST(Tool, Make_Cmp_Cuts_Names_Between_Characters) {
    Scratch_Dir dir;
    ASSERT_EQ(
        Tool(dir, std::string("make-cmp a.cmp --name 框架柱一 --device-num 编号1234") + Three_Areas).status,
        0);
    const std::string bytes = Slurp(dir / "a.cmp");
    // The field takes eight bytes with its closing NUL. Cutting 框架柱一 at seven would leave half of
    // 一, so six bytes of text and two NULs remain.
    EXPECT_EQ(bytes.substr(0, 8), Gbk("框架柱") + std::string(2, '\0'));
    // 编号 takes four bytes and each digit one, so 编号123 fills the seven bytes exactly and just the
    // 4 is lost.
    EXPECT_EQ(bytes.substr(28, 8), Gbk("编号123") + '\0');
    Tool_Run r = Tool(dir, "dump a.cmp");
    EXPECT_TRUE(Has(r.out, R"("Name":"框架柱")")) << r.out;
}

#ifndef _WIN32
// Inputs must be regular files: a FIFO never blocks the command (it is looked at without
// blocking), and the message says what the input is when it is no file at all.
TEST(Tool, Inputs_That_Are_No_Regular_Files_Are_Refused_Without_Blocking) {
    Scratch_Dir dir;
    // Nobody writes to these pipes, so a plain open for reading would wait for ever and hang the
    // test.
    ASSERT_EQ(::mkfifo((dir / "fifo.prj").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo((dir / "fifo.cmp").c_str(), 0644), 0);
    fs::create_directory(dir / "folder.cmp");
    fs::create_symlink("/dev/null", dir / "null.cmp");
    // The folder and the missing file are matched with the newline right after the message, which
    // shows that no kind is added for them. The link to /dev/null is judged by what it points to,
    // a device.
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"dump fifo.prj", "工程文件[fifo.prj]导入失败！不是普通文件（管道）"},
        {"dump fifo.cmp", "构件文件[fifo.cmp]打开失败！不是普通文件（管道）"},
        {"dump folder.cmp", "构件文件[folder.cmp]打开失败！\n"},
        {"dump gone.prj", "工程文件[gone.prj]导入失败！\n"},
        {"dump null.cmp", "构件文件[null.cmp]打开失败！不是普通文件（设备）"},
    };
    for (const auto& c : cases) {
        Tool_Run r = Tool(dir, c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_TRUE(Has(r.err, c.message)) << c.args << r.err;
    }
}
#endif

#ifndef _WIN32
// A file name that is not UTF-8 is written and named in the JSON with U+FFFD, never as raw bytes.
TEST(Tool, Json_Stays_Utf8_For_A_Name_That_Is_Not) {
    Scratch_Dir dir;
    Tool_Run r = Tool(dir, std::string("make-cmp '\xFF\xFE.cmp'") + Three_Areas);
    EXPECT_EQ(r.status, 0) << r.err;
    // Neither byte can occur in UTF-8, so each is replaced on its own and two U+FFFD stand in the
    // name.
    EXPECT_TRUE(Has(r.out, "\"file\":\"\xEF\xBF\xBD\xEF\xBF\xBD.cmp\"")) << r.out;
    // Just the JSON text is changed; the file on disk keeps its raw bytes as its name.
    EXPECT_TRUE(fs::exists(dir.Path / std::string("\xFF\xFE.cmp")));
}
#endif

// evaluate --save and report --pdf replace an existing file only with --force, as export and import do.
TEST(Tool, Save_And_Pdf_Replace_Only_With_Force) {
    Scratch_Dir dir;
    fs::create_directories(dir / "home");
    // report reads its templates from the home folder, so the ones in the source tree are copied
    // there.
    fs::copy(fs::path(QX580_SOURCE_DIR) / "data" / "home" / "Report", dir / "home" / "Report",
             fs::copy_options::recursive);
    ASSERT_EQ(Tool(dir, "make-curve home/curve/统一2011.CUR").status, 0);
    ASSERT_EQ(Tool(dir, std::string("make-cmp a.cmp --curve 统一2011.CUR") + Three_Areas).status, 0);
    // OUT is a placeholder, filled in below with a name whose extension suits the command.
    for (const char* kind : {"--home home evaluate --save OUT", "--home home report --all --pdf OUT"}) {
        const std::string out = Has(kind, "report") ? "out.pdf" : "out.prj";
        std::string args = kind;
        args.replace(args.find("OUT"), 3, out);
        // A known content that no command would produce, so both leaving and replacing the file
        // can be seen.
        Scratch_Dir::Write(dir / out, "kept");
        Tool_Run r = Tool(dir, args + " a.cmp");
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_TRUE(Has(r.err, "'" + out + "' exists; add --force to replace it")) << r.err;
        EXPECT_EQ(Slurp(dir / out), "kept");
        r = Tool(dir, args + " --force a.cmp");
        EXPECT_EQ(r.status, 0) << args << r.err;
        EXPECT_NE(Slurp(dir / out), "kept");
    }
    for (const char* command : {"evaluate", "report"})
        EXPECT_TRUE(Has(Tool(dir, std::string(command) + " --help").out, "--force")) << command;
}

// A user whose name is Chinese keeps the home in Documents, the files in folders with Chinese
// names and blanks: the tool saves, exports and reports there (the Windows build opens each by its
// wide name), and standard error carries none of its libraries' own lines.
TEST(Tool, Saves_Exports_And_Reports_Under_A_Chinese_Home) {
    Scratch_Dir dir;
    const fs::path home = dir / fs::path(u8"检测员") / "Documents" / "QX580";
    fs::create_directories(home / fs::path(u8"中文 目录") / fs::path(u8"子 文件夹"));
    fs::copy(fs::path(QX580_SOURCE_DIR) / "data" / "home" / "Report", home / "Report",
             fs::copy_options::recursive);
    const std::string h = "'检测员/Documents/QX580'";
    // The opening quote is left open on purpose: each use adds a file name and the closing quote,
    // so the blanks stay inside one argument.
    const std::string in = "'检测员/Documents/QX580/中文 目录/子 文件夹/";
    // From the inner folder, ../../ leads back to the home, so the curve lands in the home's own
    // curve folder, where evaluate looks for it.
    ASSERT_EQ(Tool(dir, "--home " + h + " make-curve " + in + "../../curve/统一2011.CUR'").status, 0);
    ASSERT_EQ(Tool(dir, "make-cmp " + in + "梁 一.cmp' --curve 统一2011.CUR" + Three_Areas).status, 0);
    // An xlsx file is a ZIP archive and starts with its signature, a PDF with "%PDF-". For the
    // project no start is given, so just the check for an empty file counts.
    const struct {
        const char* command;
        const char* file;
        std::string starts;
    } cases[] = {
        {"evaluate --save", "工程 一.prj", ""},
        {"export --xlsx", "表 一.xlsx", std::string("PK\x03\x04", 4)},
        {"report --all --pdf", "报告 一.pdf", "%PDF-"},
    };
    for (const auto& c : cases) {
        const Tool_Run r =
            Tool(dir, "--home " + h + " " + c.command + " " + in + c.file + "' " + in + "梁 一.cmp'");
        EXPECT_EQ(r.status, 0) << c.command << r.err;
        EXPECT_FALSE(Has(r.err, "[ERROR]") || Has(r.err, "[WARNING]")) << r.err;
        const std::string bytes =
            Slurp(home / fs::path(u8"中文 目录") / fs::path(u8"子 文件夹") / Path_From_Utf8(c.file));
        EXPECT_FALSE(bytes.empty()) << c.file;
        EXPECT_EQ(bytes.substr(0, c.starts.size()), c.starts) << c.file;
    }
}

// A setting out of range is not taken silently: the report says so on standard error and goes on
// with the default.
TEST(Tool, Report_Says_Which_Settings_It_Did_Not_Take) {
    Scratch_Dir dir;
    fs::create_directories(dir / "home" / "Setting");
    fs::copy(fs::path(QX580_SOURCE_DIR) / "data" / "home" / "Report", dir / "home" / "Report",
             fs::copy_options::recursive);
    // 7 is a readable number outside 0 and 1, so the setting is found but not taken.
    Scratch_Dir::Write(dir / "home" / "Setting" / "Config.ini", Gbk("[系统设置]\r\n默认模板=7\r\n"));
    ASSERT_EQ(Tool(dir, std::string("make-cmp a.cmp") + Three_Areas).status, 0);
    Tool_Run r = Tool(dir, "--home home report --all --pdf out.pdf a.cmp");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.err, "设置项[默认模板]的值[7]不是0或1，已使用0")) << r.err;
}

#ifndef _WIN32
// A read-only target, a FIFO or a dangling link is refused with --force too, and the message says
// why; a replaced file keeps its mode.
TEST(Tool, Refused_Targets_Say_Why) {
    Scratch_Dir dir;
    fs::create_directories(dir / "home");
    fs::copy(fs::path(QX580_SOURCE_DIR) / "data" / "home" / "Report", dir / "home" / "Report",
             fs::copy_options::recursive);
    ASSERT_EQ(Tool(dir, "make-curve home/curve/统一2011.CUR").status, 0);
    ASSERT_EQ(Tool(dir, std::string("make-cmp a.cmp --curve 统一2011.CUR") + Three_Areas).status, 0);
    Scratch_Dir::Write(dir / "ro.prj", "kept");
    fs::permissions(dir / "ro.prj", fs::perms(0444));
    ASSERT_EQ(::mkfifo((dir / "fifo.prj").c_str(), 0644), 0);
    // The link's target lies in a folder that does not exist, so a write that followed the link
    // would have to create it; the check on "gone" below looks for that.
    fs::create_symlink("gone/x.prj", dir / "dangling.prj");
    const struct {
        const char* args;
        const char* reason;
    } cases[] = {
        {"--home home evaluate --force --save ro.prj a.cmp", "工程文件[ro.prj]导出失败！文件只读"},
        {"import --force --out ro.prj a.cmp", "工程文件[ro.prj]导出失败！文件只读"},
        {"export --force --xlsx ro.prj a.cmp", "Excel文件[ro.prj]导出失败！文件只读"},
        {"--home home report --all --force --pdf ro.prj a.cmp", "nothing written to 'ro.prj': 文件只读"},
        {"--home home evaluate --force --save fifo.prj a.cmp",
         "导出失败！目标不是普通文件（设备、管道或套接字）"},
        {"--home home evaluate --force --save dangling.prj a.cmp", "导出失败！链接指向的文件不存在"},
    };
    for (const auto& c : cases) {
        Tool_Run r = Tool(dir, c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_TRUE(Has(r.err, c.reason)) << c.args << r.err;
    }
    EXPECT_EQ(Slurp(dir / "ro.prj"), "kept");
    EXPECT_EQ(fs::status(dir / "ro.prj").permissions(), fs::perms(0444));
    // A write that renames a new file over the target would leave a regular file here instead of
    // the pipe.
    EXPECT_EQ(fs::status(dir / "fifo.prj").type(), fs::file_type::fifo);
    EXPECT_FALSE(fs::exists(dir / "gone"));
    // A refused write must clear up after itself: no temporary file with this prefix may stay in
    // the folder.
    for (const auto& entry : fs::directory_iterator(dir.Path))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".qx580-")) << entry.path();

    // A file newly made in place of the old one would get the default mode, so finding 0640 again
    // shows that the mode was carried over.
    Scratch_Dir::Write(dir / "mine.prj", "old");
    fs::permissions(dir / "mine.prj", fs::perms(0640));
    ASSERT_EQ(Tool(dir, "--home home evaluate --force --save mine.prj a.cmp").status, 0);
    EXPECT_EQ(fs::status(dir / "mine.prj").permissions(), fs::perms(0640));
}
#endif

// Output far beyond the writer's buffer comes out whole and in order, the closing newline last;
// control bytes are escaped wherever they fall.
TEST(Tool, Large_Output_Comes_Out_Whole_And_In_Order) {
    Scratch_Dir dir;
    Rebound_Project project;
    for (int i = 0; i < 12; ++i) {
        R_Component& c = *project.New_Component();
        c.Name = "K" + std::to_string(i);
        // The literal is split because a hex escape takes in each hex digit that follows: \x01b
        // would be read as one escape.
        c.Bak_Info = std::string("a\x01"
                                 "b\x1f");
        // Adds areas until the component is full at fifty, which makes 600 areas in all and an
        // output well past 128 KiB.
        while (c.Add_Area()) {
        }
    }
    ASSERT_TRUE(project.Save(dir / "many.prj"));
    Tool_Run r = Tool(dir, "dump many.prj");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GT(r.out.size(), 128u * 1024u);
    // The last match of these four characters must start four before the end, so nothing follows
    // the closing newline.
    EXPECT_EQ(r.out.rfind("]}}\n"), r.out.size() - 4);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
    std::size_t at = 0;
    for (int i = 0; i < 12; ++i) {
        // The search goes on from the last hit, so the names must come in order. The quote and
        // comma after the number keep K1 from matching K10 or K11.
        at = r.out.find("\"Name\":\"K" + std::to_string(i) + "\",", at);
        ASSERT_NE(at, std::string::npos) << i;
        // The text must come soon after its own component's name. If it is missing, npos minus the
        // position is huge and the check fails as well.
        EXPECT_LT(r.out.find(R"("Bak_Info":"a\u0001b\u001f")", at) - at, 200u) << i;
    }
}

// Whatever input fails, the output file is not written: not made when absent, left as it was when
// present. A half-read project would otherwise be saved or printed as if it were whole.
TEST(Tool, An_Input_That_Fails_Writes_No_Output_File) {
    Scratch_Dir dir;
    fs::create_directories(dir / "home");
    ASSERT_EQ(Tool(dir, "make-curve home/curve/统一2011.CUR").status, 0);
    ASSERT_EQ(Tool(dir, std::string("make-cmp a.cmp --curve 统一2011.CUR") + Three_Areas).status, 0);
    ASSERT_EQ(Tool(dir, "import --out whole.prj a.cmp a.cmp").status, 0);
    const std::string whole = Slurp(dir / "whole.prj");
    // Cut inside the second component; and a count of three components for the two held.
    std::ofstream(dir / "cut.prj", std::ios::binary) << whole.substr(0, whole.size() - 100);
    std::string three = whole;
    {
        // The count sits just before the first component: find it as the bytes 02 00 00 00 that the
        // header of a two-component file holds right before the first component's bytes.
        Rebound_Project none;
        ASSERT_TRUE(none.Load(dir / "whole.prj"));
        // With the components gone, what is written is the header alone, and its last four bytes
        // are the count. Its length therefore tells where the count sits in the full file too.
        none.Clear_Components();
        std::string head;
        ASSERT_TRUE(none.Write_Bytes(head));
        // Confirms that place before the byte is changed, so a new file layout fails here and not
        // in a confusing way later.
        ASSERT_EQ(three.substr(head.size() - 4, 4), std::string("\2\0\0\0", 4));
        // The number is stored with its low byte first, so changing this one byte turns 2 into 3.
        three[head.size() - 4] = '\3';
    }
    std::ofstream(dir / "three.prj", std::ios::binary) << three;
    std::string refused = Slurp(dir / "a.cmp");
    // 51 is one more than a component can hold. The file opens but its content is refused, hence
    // 导入失败 in the message, where the missing file gives 打开失败.
    refused[60] = char(51);
    std::ofstream(dir / "refused.cmp", std::ios::binary) << refused;

    // Where a good and a bad input stand together, the good one comes first, so a tool that wrote
    // as it read would leave a file. The cases with --force show that an existing file is kept
    // because of the failed input, not for want of permission.
    const struct {
        const char* args;
        const char* out;
        const char* message;
    } cases[] = {
        {"--home home evaluate --save OUT cut.prj", "out.prj", "工程文件[cut.prj]导入失败！"},
        {"--home home evaluate --save OUT a.cmp three.prj", "out.prj", "工程文件[three.prj]导入失败！"},
        {"--home home report --all --pdf OUT cut.prj", "out.pdf", "工程文件[cut.prj]导入失败！"},
        {"import --force --out OUT a.cmp refused.cmp", "out.prj", "构件文件[refused.cmp]导入失败！"},
        {"import --force --out OUT a.cmp missing.cmp", "out.prj", "构件文件[missing.cmp]打开失败！"},
        {"--home home export --force --xlsx OUT a.cmp cut.prj", "out.xlsx", "工程文件[cut.prj]导入失败！"},
    };
    for (const auto& c : cases) {
        std::string args = c.args;
        args.replace(args.find("OUT"), 3, c.out);
        for (bool existing : {false, true}) {
            // The round before may have left the file, and removing one that is absent is no
            // error.
            fs::remove(dir / c.out);
            if (existing)
                std::ofstream(dir / c.out, std::ios::binary) << "kept";
            Tool_Run r = Tool(dir, args);
            EXPECT_EQ(r.status, 1) << args;
            EXPECT_TRUE(Has(r.err, c.message)) << args << r.err;
            EXPECT_TRUE(Has(r.err, std::string("nothing written to '") + c.out + "'")) << args << r.err;
            // One check covers both rounds: the file is there afterwards exactly if it was there
            // before.
            EXPECT_EQ(fs::exists(dir / c.out), existing) << args;
            if (existing) {
                EXPECT_EQ(Slurp(dir / c.out), "kept") << args;
            }
        }
    }
    EXPECT_TRUE(Has(Tool(dir, "--help").out, "writes nothing when any input file failed"));
}

// Under a file-size limit a write fails and is reported; the tool is not killed by SIGXFSZ and leaves
// no temporary file.
TEST(Tool, A_File_Size_Limit_Fails_The_Write_Cleanly) {
#ifdef _WIN32
    GTEST_SKIP() << "Linux only: the file size limit is the shell's ulimit";
#else
    Scratch_Dir dir;
    const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
    // The limit counts blocks of 512 or 1024 bytes, depending on the shell, so 4 means 2048 or
    // 4096 bytes, both too few for the 9736 of a curve file. The brackets keep the limit in a
    // subshell, and the folder is made first so that it can be checked for leftovers.
    const std::string command = "cd '" + dir.Path.string() + "' && mkdir -p curve && (ulimit -f 4; exec '" +
                                QX580_TOOL_PATH "' make-curve curve/x.CUR) >'" + out.string() + "' 2>'" +
                                err.string() + "'";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << "killed by a signal";
    // Must be exactly 1: a shell reports a command killed by a signal as 128 plus the signal
    // number, which would pass the check above.
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    EXPECT_TRUE(Has(Slurp(err), "cannot write 'curve/x.CUR'")) << Slurp(err);
    // Neither a cut curve file nor a temporary one may remain.
    EXPECT_TRUE(fs::is_empty(dir / "curve"));
#endif
}

// The report command runs in the tool's Qt half beside it: without that program it fails plainly
// and writes nothing, while the other commands still work.
TEST(Tool, Report_Without_Its_Program_Beside_Fails_Plainly) {
    Scratch_Dir dir;
    // The program is copied alone into a folder of its own, so whatever it expects beside it is
    // not there.
    const fs::path alone = dir / "alone" / fs::path(QX580_TOOL_PATH).filename();
    fs::create_directories(alone.parent_path());
    fs::copy_file(QX580_TOOL_PATH, alone);
    // A command that needs no second program must work from there; this also makes the input, so
    // the failure below cannot be blamed on a missing file.
    ASSERT_EQ(Tool(dir, std::string("make-cmp a.cmp") + Three_Areas, alone).status, 0);
    Tool_Run r = Tool(dir, "report --all --pdf out.pdf a.cmp", alone);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Has(r.err, "qx580-tool: report: cannot start")) << r.err;
    EXPECT_FALSE(fs::exists(dir / "out.pdf"));
}

TEST(Tool, Usage_Errors_Exit_2_Without_Output) {
    Scratch_Dir dir;
    // a.cmp is not in the folder, yet naming it gives 2 and not 1: the arguments are judged before
    // an input is opened. Several values lie just past their range, such as grade 9 where 8 is the
    // last and depth 14 where 13 is.
    const char* const bad[] = {"",
                               "frobnicate",
                               "dump",
                               "dump --bogus a.cmp",
                               "dump notes.txt",
                               "evaluate --save",
                               "import a.cmp",
                               "make-curve",
                               "make-cmp x.cmp --area 1,2,3",
                               "make-cmp x.cmp --grade 300 --area 1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1",
                               "make-cmp x.cmp --grade 9 --area 1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1",
                               "make-cmp x.cmp --pump 2 --area 1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1",
                               "make-cmp x.cmp --style 3 --area 1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1",
                               "make-cmp x.cmp --depth-avg 14 --area 1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1",
                               "--home does-not-exist dump a.cmp",
                               "report a.cmp",
                               "report --pdf out.pdf"};
    for (const char* args : bad) {
        Tool_Run r = Tool(dir, args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        EXPECT_TRUE(Has(r.err, "qx580-tool: ")) << args;
    }
    // The refused make-cmp commands must not have left a file behind either.
    EXPECT_FALSE(fs::exists(dir / "x.cmp"));
}

TEST(Tool, Help_Lists_Every_Command) {
    Scratch_Dir dir;
    Tool_Run help = Tool(dir, "--help");
    EXPECT_EQ(help.status, 0);
    for (const char* command : {"dump", "evaluate", "batch", "import", "make-curve", "make-cmp", "report"}) {
        // The two blanks before the name and the one after match an entry in the list of commands,
        // not the same word inside a sentence.
        EXPECT_TRUE(Has(help.out, std::string("  ") + command + " ")) << command;
        Tool_Run own = Tool(dir, std::string(command) + " --help");
        EXPECT_EQ(own.status, 0) << command;
        EXPECT_TRUE(Has(own.out, std::string("usage: qx580-tool ") + command)) << command;
    }
}

#endif
