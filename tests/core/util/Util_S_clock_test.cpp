/*
 * Checks that a set day replaces the system date, and how dates are written as text.
 */
#include "util/S_clock.h"

#include <gtest/gtest.h>

#include <ctime>

TEST(S_clock, A_Fixed_Day_Until_Cleared) {
    S_Set_Today({2013, 5, 20});
    EXPECT_EQ(S_Today_Text(), "2013-05-20");
    S_Set_Today({0, 0, 0});
    std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    S_Date today = S_Today();
    // tm_year counts from 1900 and tm_mon from 0, so May 2013 is held as 113 and 4.
    EXPECT_EQ(today.Year, local.tm_year + 1900);
    EXPECT_EQ(today.Month, local.tm_mon + 1);
    S_Clear_Today();
}

// The minus sign takes up part of the padded width: year -1 gives "-001" and month -3 gives "-3".
// Longer numbers are not cut.
TEST(S_clock, Date_Text_Pads_Like_The_Formatter_In_And_Beyond_The_Usual_Range) {
    const struct {
        S_Date date;
        const char* text;
    } cases[] = {
        {{2026, 12, 31}, "2026-12-31"}, {{1999, 1, 9}, "1999-01-09"},   {{0, 0, 0}, "0000-00-00"},
        {{9999, 99, 99}, "9999-99-99"}, {{10000, 1, 1}, "10000-01-01"}, {{2020, 100, 5}, "2020-100-05"},
        {{-1, 1, 1}, "-001-01-01"},     {{2020, -3, 7}, "2020--3-07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S_Date_Text(c.date), c.text) << c.text;
}
