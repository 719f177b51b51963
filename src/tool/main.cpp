/*
 * Turns the command line into one run of one command from the Tool_Commands() table and returns
 * its exit status. Options ahead of the command word are read here; what follows it goes to
 * Tool_Args, which parses it against that command's own option list. The home directory is settled
 * and handed to Config() before the command starts. Usage problems found here return Exit_Usage
 * without running the command.
 */
#include "config/Rebound_tester_config.h"
#include "tool/Commands.h"
#include "util/File_helpers.h"
#include "util/S_arguments.h"

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

void Print_Help(std::ostream& out) {
    out << "usage: qx580-tool [--home DIR] COMMAND [OPTIONS] ...\n"
           "The QX580 rebound analysis without its window: the same records, files and evaluation.\n"
           "Without --home the home directory (curve/, Report/, Setting/) is the current directory.\n"
           "JSON goes to standard output (UTF-8); the messages the window would show go to\n"
           "standard error. Exit status: 0 done, 1 a file or an evaluation failed, 2 usage error.\n"
           "A command that writes a file (evaluate --save, import --out, report --pdf, export --xlsx)\n"
           "writes nothing when any input file failed, and leaves an existing file of that name as it\n"
           "was; it replaces an existing file only with --force, and never writes onto one of its own\n"
           "input files, a read-only file, a device or a FIFO (a symlink writes the file it points to).\n\n"
           "commands:\n";
    for (const Tool_Command& c : Tool_Commands()) {
        std::string name = c.Name;
        // Pads or cuts the name to 12 characters so the summaries line up: "import" gets six
        // spaces, while a name of 12 or more would touch its summary.
        name.resize(12, ' ');
        out << "  " << name << c.Summary << '\n';
    }
    out << "\nRun 'qx580-tool COMMAND --help' for a command's options.\n";
}

int Usage_Error(const std::string& text) {
    std::cerr << "qx580-tool: " << text << "\nTry 'qx580-tool --help'.\n";
    return Exit_Usage;
}

// The match is exact and case-sensitive; null means no entry has the name, and main() turns that
// into a usage error.
const Tool_Command* Find_Command(const std::string& name) {
    for (const Tool_Command& c : Tool_Commands()) {
        if (name == c.Name)
            return &c;
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    Let_Oversized_Writes_Fail();
    Remove_Temporaries_On_Signal();
    S_Binary_Standard_Streams();
    std::vector<std::string> args = S_Program_Arguments(argc, argv);
    std::string home;
    // Index of the first argument not yet consumed. With "--home D report x" it moves from 0 to 2,
    // the command word, and the command's own arguments start at 3.
    std::size_t at = 0;
    // Options before the command: --home DIR and --help.
    while (at < args.size() && args[at].rfind("-", 0) == 0) {
        if (args[at] == "--help" || args[at] == "-h") {
            Print_Help(std::cout);
            return Exit_Ok;
        }
        if (args[at] == "--home") {
            if (at + 1 >= args.size())
                return Usage_Error("option '--home' needs a value");
            home = args[at + 1];
            at += 2;
            continue;
        }
        if (args[at].rfind("--home=", 0) == 0) {
            // Skips the 7 characters of "--home="; with nothing after them home stays empty, which
            // selects the current directory below.
            home = args[at].substr(7);
            ++at;
            continue;
        }
        return Usage_Error("unknown option '" + args[at] + "'");
    }
    if (at >= args.size())
        return Usage_Error("no command given");
    if (args[at] == "help") {
        Print_Help(std::cout);
        return Exit_Ok;
    }
    const Tool_Command* command = Find_Command(args[at]);
    if (!command)
        return Usage_Error("unknown command '" + args[at] + "'");
    Tool_Args parsed;
    std::string error;
    if (!parsed.Parse(std::vector<std::string>(args.begin() + long(at) + 1, args.end()), command->Options,
                      error))
        return Usage_Error(std::string(command->Name) + ": " + error);
    // Answered before the home directory is checked, so a command's help works even where that
    // directory does not exist.
    if (parsed.Has("--help")) {
        std::cout << command->Help;
        return Exit_Ok;
    }
    // A --home after the command word replaces one given before it.
    if (parsed.Has("--home"))
        home = parsed.Value("--home");
    std::error_code ec;
    std::filesystem::path home_dir = home.empty() ? std::filesystem::current_path(ec) : Path_From_Arg(home);
    // If current_path() failed, home_dir is empty and is turned down here as well.
    if (!std::filesystem::is_directory(home_dir, ec))
        return Usage_Error("home directory '" + home + "' not found");
    Config().Set_App_Dir(home_dir);
    Tool_Context tool{home_dir, std::cout, std::cerr, argv};
    try {
        return command->Run(tool, parsed);
    } catch (const std::exception& e) {
        tool.Error(std::string("failed: ") + e.what());
        return Exit_Failed;
    }
}
