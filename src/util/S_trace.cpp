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
    OutputDebugStringA(line);
    OutputDebugStringA("\n");
#else
    // LOG_PERROR is deliberately absent: nothing may reach standard error.
    syslog(LOG_USER | LOG_DEBUG, "qx580: %s", line);
#endif
}
