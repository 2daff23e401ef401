/*
 * Pins the program skeleton around the procedures: the head box, the forward and actual
 * declaration sections, the main block with its alternative branch, and the closing line. The
 * cases run from a worked example down to a null root, a project without lists and a nameless
 * project. The static helpers behind it are tested directly: box lines, identifier making and
 * indentation. Concat builds each expected output from the shared head, literal lines and the
 * alternative block, in output order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CountingDemo.h"
#include "tests/support/GeneratedFile.h"
#include "tests/support/GeneratedLines.h"
#include "tests/unit/pascal/GeneratorRun.h"
#include "pascal/PascalCodeGenerator.h"

using namespace vormel;

namespace {

// These lines follow the main block's statements and come before the closing end, in every
// expectation that has a main block.
const std::vector<std::string> kAlternativeBlock = {
    "{$Else Win32}",
    "begin",
    "  Writeln('This program requires Delphi 32-bit compiler DCC32.EXE.');",
    "{$Endif Win32}",
};

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Remarks are random: any remark of the table will do.
TEST(SkeletonTest, WorkedExampleComesOutLineForLine) {
    const auto project = CountingDemoProject();
    const GeneratorRun run = RunGenerator(project.get());
    ExpectLinesWithRemarks(CountingDemoProgram(), run.lines);
    // A well-formed chart leaves no warnings on the console and no fatal message.
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(run.fatal, "");
}

TEST(SkeletonTest, AbsentRootGivesTheBoxAndTheEmptyProjectComment) {
    // A null root still gets the box, with "(null)" as the name. Only the empty-project comment
    // follows: no sections, no main block, no closing line.
    const GeneratorRun run = RunGenerator(nullptr);
    EXPECT_EQ(run.lines, Concat({PascalProgramHead({"{       Project: (null)                                 }"}),
                                 {"{ Empty project: no lists }"}}));
}

TEST(SkeletonTest, ProjectWithoutListsHasAnEmptyMainBlock) {
    auto project = NewProject("Nil");
    const GeneratorRun run = RunGenerator(project.get());
    // Author and Date come out blank. The main block holds only the comment, then the alternative
    // branch, and the closing line names the project.
    const std::vector<std::string> expected = Concat({
        PascalProgramHead({"{       Project: Nil                                    }",
                           "{       Author:                                         }",
                           "{       Date:                                           }"}),
        {"{ Forward declarations }", "", "{ Actual declarations }", "", "begin",
         "  { Empty project: no lists }"},
        kAlternativeBlock,
        {"end {Nil}."},
    });
    EXPECT_EQ(run.lines, expected);
}

TEST(SkeletonTest, MissingProjectNameLeavesBoxAndClosingLineEmpty) {
    TDataObject project;
    const GeneratorRun run = RunGenerator(&project);
    // This guards the indexing below; index 3 is the box's Project line.
    ASSERT_GT(run.lines.size(), 4u);
    EXPECT_EQ(run.lines[3], "{       Project:                                        }");
    EXPECT_EQ(run.lines.back(), "end {}.");
}

// Every list is declared ahead and gets its procedure; only the first one is
// called by the main block, and the closing line keeps the project name as
// it is.
TEST(SkeletonTest, EveryListBecomesAProcedureAndTheFirstIsCalled) {
    auto project = NewProject("Two lists!");
    for (const char* name : {"First one", "Second"}) {
        // These lists have the type Page and still become procedures.
        TDataObject& list = AddObject(*project, "Page", AttributePairs{{"Name", name}});
        AddObject(list, "Entry", "Tag: 1; Outputs: 1; Output0: 2");
        AddConnector(list, "2", "3");
        AddObject(list, "Exit", "Tag: 3; Name: done");
    }
    const GeneratorRun run = RunGenerator(project.get());
    // The 17 lines skipped are everything before the forward declarations.
    const std::vector<std::string> tail(run.lines.begin() + 17, run.lines.end());
    const std::vector<std::string> expected = Concat({
        {"{ Forward declarations }", "procedure First_one; forward;", "procedure Second; forward;", "",
         "{ Actual declarations }", "", "procedure First_one;", "begin", "  Exit; { done }", "end; {First_one}",
         "", "procedure Second;", "begin", "  Exit; { done }", "end; {Second}", "", "begin", "  First_one;"},
        kAlternativeBlock,
        {"end {Two lists!}."},
    });
    EXPECT_EQ(tail, expected);
}

// Every case must give 57 characters: a brace, 55 characters, a brace. A lone "*" fills the inside
// with stars. Other text follows seven blanks, is padded to 45 characters, then three blanks and
// the brace. Text over 45 characters keeps its first 42 plus "...", so both text46 and the 255 w's
// shrink to 42 letters and dots.
TEST(BoxLineTest, LinesAre57CharactersAndLongTextsAreShortened) {
    const std::string text45(45, 'x');
    const std::string text46 = std::string(42, 'y') + "zzzz";
    const struct {
        std::string text;
        std::string line;
    } cases[] = {
        {"*", "{" + std::string(55, '*') + "}"},
        {"", "{" + std::string(55, ' ') + "}"},
        {"Project: Demo", "{       Project: Demo" + std::string(35, ' ') + "}"},
        {text45, "{       " + text45 + "   }"},
        {text46, "{       " + std::string(42, 'y') + "...   }"},
        {std::string(255, 'w'), "{       " + std::string(42, 'w') + "...   }"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TPascalCodeGenerator::BoxLine(c.text), c.line) << c.text;
        EXPECT_EQ(TPascalCodeGenerator::BoxLine(c.text).size(), 57u);
    }
}

// Blanks, '-', '!', control bytes, DEL and 0x80 become underscores, a leading digit gets an
// underscore in front, and code page 1251 letters are spelt in Latin letters. The cut to 255
// characters comes after the prefix: "9" plus 254 a's gives "_9" plus 253 a's.
TEST(IdentifierTest, NamesBecomePascalIdentifiers) {
    const struct {
        std::string name;
        std::string identifier;
    } cases[] = {
        {"Sum 2", "Sum_2"},
        {"2nd pass", "_2nd_pass"},
        {"a-b", "a_b"},
        {"Count", "Count"},
        {"", ""},
        {"my_var", "my_var"},
        {"begin", "begin"},  // reserved words are not checked
        {"\xD8\xD9\xDF", "SXQ"},               // Ш Щ Я in code page 1251
        {"\xC6\xE8\xE7\xED\xFC", "Jizny"},     // Жизнь
        {"\xA8\xB8", "Ee"},                    // Ё ё
        {"x\x01\x7F\x80\xFF!", "x___q_"},      // control bytes, DEL, 0x80, я, '!'
        {"9" + std::string(254, 'a'), "_9" + std::string(253, 'a')},  // kept to 255 characters
    };
    for (const auto& c : cases) EXPECT_EQ(TPascalCodeGenerator::MakeIdentifier(c.name), c.identifier) << c.name;
}

// Each level adds two blanks, capped at 255: level 127 gives 254, level 8000 only 255, and levels
// of zero or below give none.
TEST(IndentTest, TwoBlanksPerLevelAtMost255) {
    EXPECT_EQ(std::string(TCodeGenerator::Indentation(0)), "");
    EXPECT_EQ(std::string(TCodeGenerator::Indentation(-1)), "");
    EXPECT_EQ(std::string(TCodeGenerator::Indentation(3)), "      ");
    EXPECT_EQ(std::string(TCodeGenerator::Indentation(127)), std::string(254, ' '));
    EXPECT_EQ(std::string(TCodeGenerator::Indentation(8000)), std::string(255, ' '));
}

}  // namespace
