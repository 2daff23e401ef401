#include <gtest/gtest.h>
#include <string>

#include "common/TextUtils.h"
#include "flowchart/ElementKind.h"

using namespace vormel;

namespace {

// Every kind is found by its type name in any letter case, and only by it.
TEST(ElementKind, IsFoundByItsTypeNameInAnyLetterCase) {
    for (int code = 1; code <= static_cast<int>(ElementKind::Connector); ++code) {
        const auto kind = static_cast<ElementKind>(code);
        const std::string name(TypeNameOf(kind));
        ASSERT_FALSE(name.empty()) << code;
        EXPECT_EQ(KindOfType(name), kind) << name;
        EXPECT_EQ(KindOfType(LowerStr(name)), kind) << name;
        EXPECT_EQ(KindOfType(name + "s"), ElementKind::Other) << name;
    }
    EXPECT_EQ(KindOfType(""), ElementKind::Other);
    EXPECT_EQ(TypeNameOf(ElementKind::Other), "");
}

}  // namespace
