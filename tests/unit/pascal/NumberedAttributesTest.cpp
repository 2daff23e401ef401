/*
 * Checks that NumberedAttributes, built once over an element and a prefix, gives for each number
 * the same value as GetAttribute of the prefix followed by that number. This holds across odd
 * spellings, case variants, leading zeros, signs and numbers past 16 bits. It also checks that
 * attributes added after it is built leave its answers unchanged.
 */
#include <gtest/gtest.h>

#include "tree/DataObject.h"
#include "pascal/NumberedAttributes.h"
#include "common/TextUtils.h"

using namespace vormel;

namespace {

// The one-pass lookup answers every number exactly as GetAttribute does.
TEST(NumberedAttributesTest, AnswersAsGetAttribute) {
    TDataObject element;
    const char* names[] = {"Strings", "String0", "STRING1", "string1", "String02", "String-3", "String+4",
                           "String 5", "String5", "String6x", "String32767", "String32768", "String99999",
                           "Strin7", "Output8", "String", "string5"};
    int value = 0;
    // Values run v0 to v16 in the order of the names.
    for (const char* name : names) element.AddAttribute(name, "v" + IntToStr(value++));
    const NumberedAttributes lines(element, "String");
    for (int number = 0; number <= 40000; ++number) {
        ASSERT_EQ(lines.Value(number), element.GetAttribute("String" + IntToStr(number))) << number;
    }
    // "STRING1" (v2) wins over the later "string1" (v3): the first name matching without regard to
    // case is taken.
    EXPECT_EQ(lines.Value(1), "v2");
    // "String 5" (v7) does not count as number 5, and the later "string5" (v16) loses to "String5"
    // (v8).
    EXPECT_EQ(lines.Value(5), "v8");
    EXPECT_EQ(lines.Value(32767), "v10");
}

TEST(NumberedAttributesTest, AttributesAddedLaterDoNotDisturbIt) {
    TDataObject element;
    element.AddAttribute("Output0", "first");
    const NumberedAttributes outputs(element, "Output");
    for (int i = 0; i < 100; ++i) element.AddAttribute("__Processed", "1");
    EXPECT_EQ(outputs.Value(0), "first");
    EXPECT_EQ(outputs.Value(1), "");
}

}  // namespace
