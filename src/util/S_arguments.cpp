#include "util/S_arguments.h"

#ifdef _WIN32
#include "util/File_helpers.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <shellapi.h>
#endif

std::vector<std::string> S_Program_Arguments(int argc, char** argv) {
#ifdef _WIN32
    (void)argv;
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return args;
    for (int i = 1; i < count; ++i)
        args.push_back(Utf8_From_Path(std::filesystem::path(wide[i])));
    LocalFree(wide);
    (void)argc;
    return args;
#else
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
#endif
}

#ifdef _WIN32
namespace {
UINT Console_Code_Page = 0;
void Restore_Console_Code_Page() {
    SetConsoleOutputCP(Console_Code_Page);
}
} // namespace
#endif

void S_Binary_Standard_Streams() {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // What the program prints is UTF-8: a console window shows it as such while the program
    // runs (a command prompt's own code page, 936 on a Chinese Windows, comes back at exit).
    DWORD mode = 0;
    const bool console = GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) ||
                         GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode);
    if (console && GetConsoleOutputCP() != CP_UTF8) {
        Console_Code_Page = GetConsoleOutputCP();
        if (SetConsoleOutputCP(CP_UTF8))
            std::atexit(Restore_Console_Code_Page);
    }
#endif
}
