/*
 * Tests CopyBytes for every count from 0 to 40, and under a template limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/ByteCopy.h"

using namespace vormel;

TEST(CopyBytes, CopiesEveryLengthExactly) {
    std::string source;
    for (int i = 0; i < 40; ++i) source += static_cast<char>('A' + i);
    for (std::size_t count = 0; count <= source.size(); ++count) {
        // Three dots before the copied bytes and at least five after them reveal any byte written
        // outside its place.
        std::string target(48, '.');
        CopyBytes(target.data() + 3, source.data(), count);
        EXPECT_EQ(target, std::string(3, '.') + source.substr(0, count) + std::string(45 - count, '.'))
            << count;
    }
}

TEST(CopyBytes, HonoursItsLimit) {
    char target[4] = {'.', '.', '.', '.'};
    // A count of 3, under the limit 4, copies three bytes and leaves the fourth dot.
    CopyBytes<4>(target, "wxyz", 3);
    EXPECT_EQ(std::string(target, 4), "wxy.");
}
