// The report command in the tool without Qt: the same command line goes to qx580-tool-report
// beside it, which is the whole tool with the report kit. Every other command then starts
// without loading Qt (about fifteen times as quick to start, a fraction of the memory).

#include "tool/Commands.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

namespace {

constexpr const char* Report_Program = "qx580-tool-report";

#ifdef _WIN32

// The rest of the program's command line after its own name, exactly as it was given: the name
// ends at the closing quote when it starts with one, otherwise at the first blank.
const wchar_t* After_Program_Name(const wchar_t* line) {
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"')
            ++line;
        return *line ? line + 1 : line;
    }
    while (*line && *line != L' ' && *line != L'\t')
        ++line;
    return line;
}

int Run_Report_Program(const Tool_Context& tool) {
    std::wstring self(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, self.data(), DWORD(self.size()));
    if (length == 0 || length >= self.size()) {
        tool.Error("report: cannot find the program's own folder");
        return Exit_Failed;
    }
    self.resize(length);
    const std::filesystem::path program =
        std::filesystem::path(self).parent_path() / (std::string(Report_Program) + ".exe");
    // The program's name is quoted whole: a Windows path never holds a quote.
    std::wstring line = L"\"" + program.wstring() + L"\"" + After_Program_Name(GetCommandLineW());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    tool.Out.flush();
    tool.Err.flush();
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
        const std::u8string name = program.u8string();
        tool.Error("report: cannot start '" + std::string(name.begin(), name.end()) + "' (error " +
                   std::to_string(GetLastError()) + ")");
        return Exit_Failed;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = Exit_Failed;
    if (!GetExitCodeProcess(process.hProcess, &status))
        status = Exit_Failed;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return int(status);
}

#else

int Run_Report_Program(const Tool_Context& tool) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        tool.Error("report: cannot find the program's own folder");
        return Exit_Failed;
    }
    const std::filesystem::path program = self.parent_path() / Report_Program;
    tool.Out.flush();
    tool.Err.flush();
    // The same arguments, the program's own name included; on success this does not return.
    ::execv(program.c_str(), tool.Argv);
    tool.Error("report: cannot start '" + program.string() + "': " + std::strerror(errno));
    return Exit_Failed;
}

#endif

} // namespace

int Run_Report(const Tool_Context& tool, const Tool_Args&) {
    if (!tool.Argv) {
        tool.Error("report: the program's arguments are not known");
        return Exit_Failed;
    }
    return Run_Report_Program(tool);
}
