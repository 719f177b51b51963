/*
 * Checks that a fixed date is written with zero padding and that a zero year brings back the
 * machine's local date.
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
    localtime_r(&now, &local);
    S_Date today = S_Today();
    EXPECT_EQ(today.Year, local.tm_year + 1900);
    EXPECT_EQ(today.Month, local.tm_mon + 1);
    S_Clear_Today();
}
