/*
 * Checks on Windows that S_trace output reaches an attached debugger. The test starts its own
 * executable again as a debugged child, marked by an environment variable. The child only emits
 * one trace line, while the parent collects debug strings until the child exits and then searches
 * them.
 */
#include "util/S_trace.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <string>
#include <vector>

namespace {

// Set in the copy of this program that the test below starts under its debugger.
constexpr wchar_t Child_Mark[] = L"QX580_TRACE_CHILD";

// The text lies in the child's memory, so it has to be copied over before use. The extra zeroed
// element keeps the copy terminated.
std::string Debug_String(HANDLE process, const OUTPUT_DEBUG_STRING_INFO& info) {
    const std::size_t units = info.nDebugStringLength;
    if (info.fUnicode) {
        std::vector<wchar_t> text(units + 1);
        ReadProcessMemory(process, info.lpDebugStringData, text.data(), units * sizeof(wchar_t), nullptr);
        std::string narrow;
        for (std::size_t i = 0; i < units && text[i]; ++i)
            narrow += text[i] < 0x80 ? char(text[i]) : '?';
        return narrow;
    }
    std::vector<char> text(units + 1);
    ReadProcessMemory(process, info.lpDebugStringData, text.data(), units, nullptr);
    return std::string(text.data());
}

} // namespace

// The trace is for developers' debuggers: a process run under one hands it each line.
TEST(S_trace, Lines_Reach_The_Debugger) {
    // With no buffer the call returns the size needed, so a positive result means this is the
    // child. Returning here keeps it from starting a child of its own.
    if (GetEnvironmentVariableW(Child_Mark, nullptr, 0) > 0) {
        S_trace("curve %s read failed (%d)", "A.CUR", 7);
        return;
    }
    wchar_t exe[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, exe, MAX_PATH), 0u);
    std::wstring line = std::wstring(L"\"") + exe + L"\" --gtest_filter=S_trace.Lines_Reach_The_Debugger";
    SetEnvironmentVariableW(Child_Mark, L"1");
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION child{};
    const BOOL started = CreateProcessW(exe, line.data(), nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS,
                                        nullptr, nullptr, &start, &child);
    // The child received its copy of the environment at creation, so it keeps the mark.
    SetEnvironmentVariableW(Child_Mark, nullptr);
    ASSERT_TRUE(started);
    std::string seen;
    for (bool running = true; running;) {
        DEBUG_EVENT event{};
        if (!WaitForDebugEvent(&event, 60000))
            break;
        DWORD answer = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case OUTPUT_DEBUG_STRING_EVENT:
            seen += Debug_String(child.hProcess, event.u.DebugString);
            break;
        case CREATE_PROCESS_DEBUG_EVENT:
            // The debugger receives this file handle and has to close it.
            if (event.u.CreateProcessInfo.hFile)
                CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            if (event.u.LoadDll.hFile)
                CloseHandle(event.u.LoadDll.hFile);
            break;
        case EXCEPTION_DEBUG_EVENT:
            // Swallows the breakpoint Windows raises as a debugged process starts; other
            // exceptions go to the child's own handlers.
            if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
                answer = DBG_EXCEPTION_NOT_HANDLED;
            break;
        case EXIT_PROCESS_DEBUG_EVENT:
            running = false;
            break;
        }
        // The child stays halted after each event until this call.
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, answer);
    }
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    EXPECT_NE(seen.find("curve A.CUR read failed (7)\n"), std::string::npos) << seen;
}

#endif
