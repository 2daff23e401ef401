#pragma once

#include <string>
#include <vector>

namespace vormel {

// Reading generated text files, whose lines all end with CR LF.

// The lines of Bytes without their CR LF; a last line without CR LF fails the
// calling test.
std::vector<std::string> SplitLines(const std::string& bytes);

// Matches Actual against Expected, where "@" in an expected line stands for
// any one of the generator's remarks.
void ExpectLinesWithRemarks(const std::vector<std::string>& expected, const std::vector<std::string>& actual);

}  // namespace vormel
