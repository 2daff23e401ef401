/*
 * Helpers for tests of generated text. One splits bytes into lines at CR LF. The other compares
 * lines where a "@" may stand for any one of the remarks in kRemarks.
 */
#include "tests/support/GeneratedLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "common/Remarks.h"

namespace vormel {

std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Only the CR LF pair splits lines; a lone CR or LF stays inside a line.
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(bytes.substr(start, end - start));
    }
    // After the loop, start is just past the last CR LF. Any bytes left are an unterminated last
    // line, which fails the test and is left out of the result.
    EXPECT_EQ(start, bytes.size()) << "the text does not end with CR LF";
    return lines;
}

namespace {

// Only the first "@" is a placeholder; any later one has to match literally in the suffix. The
// part between prefix and suffix must equal a whole remark.
bool MatchesWithRemark(std::string_view expected, std::string_view actual) {
    const std::size_t at = expected.find('@');
    if (at == std::string_view::npos) return expected == actual;
    const std::string_view prefix = expected.substr(0, at);
    const std::string_view suffix = expected.substr(at + 1);
    // The length is checked first so that prefix and suffix cannot overlap in a short line.
    if (actual.size() < prefix.size() + suffix.size()) return false;
    if (actual.substr(0, prefix.size()) != prefix) return false;
    if (actual.substr(actual.size() - suffix.size()) != suffix) return false;
    const std::string_view remark = actual.substr(prefix.size(), actual.size() - prefix.size() - suffix.size());
    return std::find(kRemarks.begin(), kRemarks.end(), remark) != kRemarks.end();
}

}  // namespace

void ExpectLinesWithRemarks(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
    // On a count mismatch ASSERT returns here, so the loop never indexes past the end of actual.
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(MatchesWithRemark(expected[i], actual[i]))
            << "line " << i << ": expected \"" << expected[i] << "\", got \"" << actual[i] << "\"";
    }
}

}  // namespace vormel
