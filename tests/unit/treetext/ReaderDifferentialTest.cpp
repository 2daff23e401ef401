/*
 * Checks the tree-text reader against a plain reference reader by running both on the same text
 * and comparing whole ReadOutcome values. The inputs come from four sources: random trees spelt at
 * random or written out, those texts after random edits, a fixed list of odd and broken texts, and
 * texts built around the attribute limit. Fixed seeds make every run draw the same inputs, so a
 * failure repeats and the assertion message prints the text that caused it.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/reference/PlainTreeReader.h"
#include "tests/reference/RandomTrees.h"
#include "tests/reference/ReadOutcome.h"
#include "tests/support/ObjectTreeTextExample.h"

using namespace vormel;

namespace {

// The reader and the plain reference must agree on everything a run shows:
// the tree, the text written of it, the line count, the fatal line with its
// position, the run-time error.
void ExpectSameOutcome(const std::string& text) {
    // Both readers get the same file name, so the file name at the front of each fatal line
    // compares equal.
    const ReadOutcome plain = ReadPlainly("SAME.VRL", text);
    const ReadOutcome read = ReadWithParser("SAME.VRL", text);
    ASSERT_EQ(read, plain) << "input of " << text.size() << " bytes:\n" << text;
}

TEST(ReaderDifferential, RandomSpellingsReadAsTheTreeTheySpell) {
    std::mt19937 random(1127);
    for (int round = 0; round < 400; ++round) {
        // 1 + random() % 20 gives a size argument from 1 to 20, so even the smallest draw is never
        // zero.
        const auto tree = RandomTree(random, 1 + static_cast<int>(random() % 20));
        const std::string text = RandomSpelling(*tree, random);
        const ReadOutcome read = ReadWithParser("SPELT.VRL", text);
        // A valid spelling must first read as the tree it spells before both readers are compared;
        // the fatal line is printed because a failed read shows its cause there.
        ASSERT_EQ(read.tree, TreeFingerprint(*tree)) << read.fatalLine << "\n" << text;
        ExpectSameOutcome(text);
    }
}

TEST(ReaderDifferential, EditedTextsGiveTheSameOutcome) {
    std::mt19937 random(2811);
    for (int round = 0; round < 3000; ++round) {
        const auto tree = RandomTree(random, 1 + static_cast<int>(random() % 6));
        // Even rounds edit the writer's own text and odd rounds edit a random spelling, so the
        // edits hit both forms.
        const std::string spelt = round % 2 == 0 ? WrittenText(tree.get()) : RandomSpelling(*tree, random);
        ExpectSameOutcome(RandomlyEdited(spelt, random));
    }
}

TEST(ReaderDifferential, OddCasesGiveTheSameOutcome) {
    const std::vector<std::string> texts = {
        "", "0", "1", "0x", "0x1G", "$", "$g", "`", "type = \"x\" `", "type = \"x\" /* open", "/", "/x", "<", "<x",
        "type = \"a\\x\"", "type = \"a\\x", "type = \"\\99999999999\"", "type = \"\\", "type = \"\"\"",
        "type=\"x\"\n\rtype", "attributes=(a=\"1\" 2)", "object=(", "object=(type=\"x\"", "attributes=(a='x')",
        "type = 'x'", "\r\n\r\n  Name = x", "type = \"x\" 9999999999", "type = \"x\" )", std::string(300, 'n'),
        kObjectTreeTextExample,
    };
    for (const std::string& text : texts) ExpectSameOutcome(text);
}

// The limit of 16,380 attributes fires at the attribute that goes beyond
// it, before any error later in the text.
TEST(ReaderDifferential, TheAttributeLimitFiresWhereTheReferenceFiresIt) {
    const auto attributes = [](int count) {
        std::string text = "attributes = (";
        for (int i = 0; i < count; ++i) text += " a = \"\"";
        return text;
    };
    // These are 16380 attributes closed properly, one attribute beyond the limit closed or
    // followed by a backquote, and 16380 attributes followed by a further name or a backquote; the
    // readers must agree on each.
    for (const std::string& text : {attributes(16380) + ")", attributes(16381) + ")", attributes(16381) + " `",
                                    attributes(16380) + " a `", attributes(16380) + " `"}) {
        ExpectSameOutcome(text);
    }
    // Beyond the limit, run-time error 214 is reported even though a backquote error follows in
    // the text; at exactly 16380 attributes the run-time error stays 0.
    EXPECT_EQ(ReadWithParser("LIMIT.VRL", attributes(16381) + " `").runTimeError, 214);
    EXPECT_EQ(ReadWithParser("LIMIT.VRL", attributes(16380) + ")").runTimeError, 0);
}

}  // namespace
