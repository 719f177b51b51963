#pragma once

#include <string>

// The one source of "today" for every default date, so tests can fix the date.
struct S_Date {
    int Year = 2000;
    int Month = 1;
    int Day = 1;
};

S_Date S_Today();
// Fixes "today" until cleared; a zero year restores the real clock.
void S_Set_Today(const S_Date& date);
void S_Clear_Today();
// "yyyy-mm-dd" (ASCII, so the same bytes in GBK).
std::string S_Today_Text();
std::string S_Date_Text(const S_Date& date);
