// SOURCE_DATE_EPOCH makes the outputs of both programs reproducible: dates
// from it in UTC, remarks from a fixed seed.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/DateTimeText.h"
#include "common/Remarks.h"
#include "tests/e2e/runs/Programs.h"

using namespace vormel;

namespace {

// The path is taken relative to this source file, so the example is found whatever the working
// directory is.
const std::filesystem::path kExample =
    std::filesystem::path(__FILE__).parent_path() / "../../../examples/counter.mkpro";

struct ChainFiles {
    std::string vrl;
    std::string vrc;
    std::string pp;
};

// The bundled example through mkpro, tarnic and vormelc in a fresh directory.
ChainFiles RunChain(const std::vector<std::string>& environment) {
    TempDir dir;
    // The steps must run in this order: mkpro writes COUNTER.PRO, tarnic turns it into
    // COUNTER.VRL, and vormelc makes COUNTER.VRC and COUNTER.PP from that.
    EXPECT_EQ(RunIn(dir.Path().string(), BuiltProgram("mkpro"), {kExample.string(), "COUNTER.PRO"}).exitCode, 0);
    EXPECT_EQ(Tarnic().Run(dir, {"-q", "COUNTER.PRO"}, environment).exitCode, 0);
    EXPECT_EQ(Vormelc().Run(dir, {"-q", "COUNTER.VRL"}, environment).exitCode, 0);
    return {ReadFileBytes(dir.File("COUNTER.VRL")), ReadFileBytes(dir.File("COUNTER.VRC")),
            ReadFileBytes(dir.File("COUNTER.PP"))};
}

bool HoldsARemark(const std::string& text) {
    for (const std::string_view remark : kRemarks) {
        // A remark counts only when it appears wrapped as "{ remark }".
        if (text.find("{ " + std::string(remark) + " }") != std::string::npos) return true;
    }
    return false;
}

TEST(SourceDateEpochTest, TwoRunsASecondApartWriteTheSameBytesWithTheDateInUtc) {
    // The two runs use opposite time zones and are a second apart. Equal bytes therefore show that
    // neither the clock nor the zone reaches the outputs.
    const ChainFiles first = RunChain({"SOURCE_DATE_EPOCH=983783103", "TZ=JST-9"});
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const ChainFiles second = RunChain({"SOURCE_DATE_EPOCH=983783103", "TZ=EST5"});
    EXPECT_NE(first.vrl.find("  Date = \"2001/03/05 09:05:03 GMT\"\r\n"), std::string::npos) << first.vrl;
    EXPECT_TRUE(HoldsARemark(first.pp));
    EXPECT_EQ(first.vrl, second.vrl);
    EXPECT_EQ(first.vrc, second.vrc);
    EXPECT_EQ(first.pp, second.pp);
}

// Without the variable, or with it empty (which counts as unset), the date
// comes from the system clock, in UTC: here in a time zone nine hours ahead.
TEST(SourceDateEpochTest, WithoutItOrEmptyTheDateIsTheClocksInUtc) {
    for (const std::vector<std::string>& unset :
         {std::vector<std::string>{"TZ=JST-9"}, std::vector<std::string>{"TZ=JST-9", "SOURCE_DATE_EPOCH="}}) {
        SCOPED_TRACE(unset.back());
        // The bounds are taken just before and just after the chain. They are compared as strings,
        // so the written text must fall between them character by character.
        const auto now = [] { return FormatDateTime(10, CurrentDateTime()); };
        const std::string before = now();
        const ChainFiles files = RunChain(unset);
        const std::string after = now();
        const std::size_t date = files.vrl.find("  Date = \"");
        ASSERT_NE(date, std::string::npos) << files.vrl;
        // The offset 10 is the length of the prefix: two spaces, "Date", a space, "=", a space and
        // the quote. The slice is as long as the formatted bound.
        const std::string written = files.vrl.substr(date + 10, before.size());
        EXPECT_TRUE(before <= written && written <= after)
            << written << " not between " << before << " and " << after;
    }
}

TEST(SourceDateEpochTest, AValueThatIsNoNumberOfSecondsEndsTheRunBeforeAnyFileIsWritten) {
    for (const Program* program : BothPrograms()) {
        // The values are a word, a blank, a negative number, a fraction, and one more than the
        // limit that the message names.
        for (const std::string value : {"yesterday", " ", "-5", "1.5", "253402300800"}) {
            SCOPED_TRACE(program->name + " SOURCE_DATE_EPOCH=" + value);
            TempDir dir;
            WriteFileBytes(dir.File("p" + program->sourceExtension), program->validSource);
            // The same source is named twice. The check must fail before the first source, so only
            // the banner and the fatal line appear, with exit code 255 for both programs.
            const ProgramResult run = program->Run(dir, {"p", "p"}, {"SOURCE_DATE_EPOCH=" + value});
            EXPECT_EQ(run.exitCode, 255);
            EXPECT_EQ(run.output, program->banner +
                                      "Fatal: SOURCE_DATE_EPOCH is not a decimal number of seconds up to "
                                      "253402300799: \"" + value + "\"\r\n");
            // Nothing is written, not even for the first of the two sources.
            for (const std::string& output : program->Outputs("p")) EXPECT_FALSE(Exists(dir.File(output))) << output;
        }
    }
}

}  // namespace
