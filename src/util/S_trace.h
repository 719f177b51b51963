#pragma once

// Debug lines for developers: the system log at debug level on Linux, the debugger output on
// Windows. Never a file, never the user's screen or standard error.
void S_trace(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
