/*
 * Checks that PackedString keeps texts of up to 255 bytes, cuts longer ones, and keeps every byte
 * value. It also checks that copies, moves and self-assignment each leave a text holding its own
 * bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "common/PackedString.h"

using namespace vormel;

TEST(PackedString, HoldsTextsOfEveryLengthUpTo255) {
    for (std::size_t length : {0u, 1u, 10u, 11u, 12u, 100u, 255u}) {
        const std::string text(length, 'x');
        const PackedString packed(text);
        EXPECT_EQ(packed.View(), text) << length;
        EXPECT_EQ(packed.Size(), length);
        EXPECT_EQ(packed.Empty(), length == 0);
    }
}

TEST(PackedString, CutsLongerTextsTo255Bytes) {
    std::string text(300, 'a');
    // Byte 254 is the last one kept, so a 'z' at the end shows that the cut keeps the first 255
    // bytes.
    text[254] = 'z';
    const PackedString packed(text);
    EXPECT_EQ(packed.Size(), 255u);
    EXPECT_EQ(packed.View().back(), 'z');
}

TEST(PackedString, CopiesAndMovesOwnTheirBytes) {
    for (const std::string& text : {std::string("short"), std::string(40, 'L')}) {
        PackedString original(text);
        PackedString copy(original);
        PackedString assigned;
        assigned = copy;
        PackedString moved(std::move(original));
        EXPECT_TRUE(original.Empty());
        EXPECT_EQ(copy.View(), text);
        EXPECT_EQ(assigned.View(), text);
        EXPECT_EQ(moved.View(), text);
        // Reassigning the moved text must not touch the copy, which is checked again below.
        moved = PackedString("other");
        EXPECT_EQ(moved.View(), "other");
        EXPECT_EQ(copy.View(), text);
    }
    PackedString self("self assigned text, long enough for the heap");
    const PackedString& alias = self;
    self = alias;
    EXPECT_EQ(self.View(), "self assigned text, long enough for the heap");
}

TEST(PackedString, KeepsEveryByteValue) {
    std::string bytes;
    for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
    // Only 255 of the 256 byte values fit, and they include the zero byte, so the length cannot
    // come from a terminator.
    const PackedString packed(bytes.substr(0, 255));
    EXPECT_EQ(packed.View(), bytes.substr(0, 255));
}
