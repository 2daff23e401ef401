/*
 * Checks RandomRemark against a pinned random source, which is asked for a number below 23 and
 * answers 20. It also checks that draws seeded from the clock reach every remark in kRemarks.
 */
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "common/Remarks.h"

using namespace vormel;

TEST(RandomRemark, FollowsThePinnedSource) {
    SetRandomSource([](std::uint32_t bound) {
        EXPECT_EQ(bound, 23u);
        return 20u;
    });
    EXPECT_EQ(RandomRemark(), "(c) Microsoft");
    SetRandomSource(nullptr);
}

TEST(RandomRemark, DrawsEveryRemark) {
    SeedRandomFromClock();
    std::set<std::string_view> seen;
    for (int i = 0; i < 5000; ++i) seen.insert(RandomRemark());
    EXPECT_EQ(seen.size(), kRemarks.size());
    EXPECT_EQ(kRemarks.front(), "hmm...");
    EXPECT_EQ(kRemarks.back(), "spaghetti rules");
}
