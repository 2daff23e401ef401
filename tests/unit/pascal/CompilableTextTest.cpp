/*
 * Checks that text written into generated Pascal cannot break it: tags become labels that are
 * valid identifiers, and each closing brace inside a brace comment is turned into a closing
 * parenthesis. The last test runs the generator on a project whose name, author, comment and exit
 * name each hold a brace.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pascal/CommentText.h"
#include "pascal/LabelName.h"
#include "pascal/PascalCodeGenerator.h"
#include "tests/unit/pascal/GeneratorRun.h"

using namespace vormel;

namespace {

TEST(LabelNameTest, PlainTagsKeepTheirLabelOthersBecomeIdentifiers) {
    // Letters and digits are kept after the word Label; any other byte, the underscore included,
    // becomes an underscore and two upper-case hex digits, so -17 gives Label_2D17 and a_b gives
    // Labela_5Fb.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"17", "Label17"},         {"", "Label"},         {"a7", "Labela7"},       {"-17", "Label_2D17"},
        {"a_b", "Labela_5Fb"},     {"1.5", "Label1_2E5"}, {"x y", "Labelx_20y"},    {"\xD0", "Label_D0"},
    };
    for (const auto& [tag, label] : cases) EXPECT_EQ(LabelName(tag), label) << tag;
}

TEST(CommentTextTest, ClosingBracesCannotEndTheComment) {
    EXPECT_EQ(CommentText("plain { text"), "plain { text");
    EXPECT_EQ(CommentText("a}b}"), "a)b)");
    // The box lines come out equal, so a replaced brace takes the same width as the parenthesis it
    // becomes.
    EXPECT_EQ(TPascalCodeGenerator::BoxLine("Project: }}"), TPascalCodeGenerator::BoxLine("Project: ))"));
}

using CompilableTextTest = PinnedRemarks;

// Every text that stands in a brace comment: the box, a comment element, an
// exit's name, the project's name after the last "end".
TEST_F(CompilableTextTest, NoCommentEndsEarly) {
    auto project = NewProject("Pro}ject");
    project->AddAttribute("Author", "Au}thor");
    TDataObject& list = AddObject(*project, "List", "Name: Main");
    AddObject(list, "Entry", "Tag: e; Outputs: 1; Output0: w");
    AddConnector(list, "w", "x");
    AddObject(list, "Exit", "Tag: x; Name: E}nd");
    AddObject(list, "Comment", "Strings: 1; String0: note } here");
    const GeneratorRun run = RunGenerator(project.get());
    for (const char* line : {"{       Project: Pro)ject                               }",
                             "{       Author: Au)thor                                 }", "{   note ) here }",
                             "end {Pro)ject}."}) {
        EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), line), run.lines.end()) << line;
    }
    const std::vector<std::string> statements = StatementLines(run);
    ASSERT_EQ(statements.size(), 1u);
    EXPECT_EQ(statements[0], "  Exit; { E)nd }");
}

}  // namespace
