/*
 * Tests ListPrograms, which cuts a program text into the lines each list wrote. It uses an origin
 * per line that names the list and, where known, the element. Each line keeps its one-based number
 * in the whole text.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "picture/ListPrograms.h"

using namespace vormel;

namespace {

struct ShownLine {
    std::size_t number;
    std::string text;
    int element;
    bool operator==(const ShownLine&) const = default;
};

std::vector<ShownLine> Shown(const ListPrograms& programs, int list) {
    std::vector<ShownLine> lines;
    for (const ListPrograms::Line& line : programs.Of(list))
        lines.push_back({line.number, std::string(line.text), line.element});
    return lines;
}

constexpr int kNone = LineOrigin::kNone;

TEST(ListProgramsTest, CutsTheProgramByList) {
    const MappedText program = {
        "{ head }\r\nprocedure A;\r\n  X;\r\nend;\r\nprocedure C;\r\nend;\r\nbegin\r\nend.",
        {{kNone, kNone}, {0, kNone}, {0, 3}, {0, kNone}, {2, kNone}, {2, 4}, {kNone, kNone}, {kNone, kNone}}};
    const ListPrograms programs(&program);
    EXPECT_EQ(Shown(programs, 0),
              (std::vector<ShownLine>{{2, "procedure A;", kNone}, {3, "  X;", 3}, {4, "end;", kNone}}));
    EXPECT_EQ(Shown(programs, 1), std::vector<ShownLine>{});  // a list that wrote nothing
    EXPECT_EQ(Shown(programs, 2), (std::vector<ShownLine>{{5, "procedure C;", kNone}, {6, "end;", 4}}));
    EXPECT_EQ(Shown(programs, 3), std::vector<ShownLine>{});
    // A list past the last origin, or a negative one, gives no lines.
    EXPECT_EQ(Shown(programs, -1), std::vector<ShownLine>{});
}

TEST(ListProgramsTest, WithoutAProgramNoListHasLines) {
    const ListPrograms programs(nullptr);
    EXPECT_TRUE(programs.Of(0).empty());
}

}  // namespace
