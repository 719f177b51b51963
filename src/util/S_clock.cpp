/*
 * Gives today's date from the local clock, unless a date set earlier for the whole process
 * overrides it.
 */
#include "util/S_clock.h"

#include <cstdio>
#include <ctime>
#include <optional>

namespace {
std::optional<S_Date> Fixed_Today;
}

S_Date S_Today() {
    if (Fixed_Today)
        return *Fixed_Today;
    std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    return S_Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void S_Set_Today(const S_Date& date) {
    // Year 0 stands for no date and lifts the override.
    if (date.Year == 0)
        Fixed_Today.reset();
    else
        Fixed_Today = date;
}

void S_Clear_Today() {
    Fixed_Today.reset();
}

std::string S_Date_Text(const S_Date& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
    return text;
}

std::string S_Today_Text() {
    return S_Date_Text(S_Today());
}
