/*
 * Checks one Chinese text against its known GBK bytes and back again.
 */
#include "model/Rebound_project.h"
#include "util/Gbk_codec.h"

#include <gtest/gtest.h>

TEST(Gbk, Round_Trip_Of_Program_Texts) {
    std::string gbk = Gbk("新构件");
    EXPECT_EQ(gbk, "\xd0\xc2\xb9\xb9\xbc\xfe");
    EXPECT_EQ(Gbk_To_Utf8(gbk), "新构件");
}
