#include "util/S_trace.h"

#include <cstdarg>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
#include <syslog.h>
#endif

void S_trace(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
#ifdef _WIN32
    // The line is UTF-8 (names are decoded before they are traced); the debugger gets UTF-16.
    wchar_t wide[sizeof line + 2];
    int n = MultiByteToWideChar(CP_UTF8, 0, line, -1, wide, static_cast<int>(sizeof line));
    if (n <= 0) {
        OutputDebugStringA(line);
        OutputDebugStringA("\n");
        return;
    }
    wide[n - 1] = L'\n';
    wide[n] = L'\0';
    OutputDebugStringW(wide);
#else
    // LOG_PERROR is deliberately absent: nothing may reach standard error.
    syslog(LOG_USER | LOG_DEBUG, "qx580: %s", line);
#endif
}
