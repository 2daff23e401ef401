/*
 * Runs xmllint on generated XML files and counts parts of drawings, either as plain text or by a
 * pattern.
 */
#include "tests/support/XmlCheck.h"

#include <regex>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace vormel {

// This is zero only when xmllint ran and exited with 0; its output is discarded.
bool XmllintAvailable() { return std::system("xmllint --version > /dev/null 2>&1") == 0; }

std::string XmlProblems(const std::string& fileName) {
    TempDir here;
    const ProgramResult result = RunIn(here.Path().string(), "xmllint", {"--noout", "--nonet", fileName});
    // Text on the error stream counts as a problem even when the exit code is 0, and the message
    // keeps at most 2000 characters of it.
    if (result.exitCode == 0 && result.errors.empty()) return {};
    return "xmllint exit code " + std::to_string(result.exitCode) + ": " + result.errors.substr(0, 2000);
}

int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    // Each search starts after the last match, so matches never overlap: "aa" occurs once in
    // "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

int GroupsOfClass(const std::string& svg, const std::string& cssClass) {
    // After cssClass the class may add only " flagged warning" or " flagged fatal", then " call".
    // The id must have the form L<digits>-E<digits>.
    const std::regex group("<g id=\"L[0-9]+-E[0-9]+\" class=\"" + cssClass +
                           "( flagged (warning|fatal))?( call)?\"");
    return static_cast<int>(std::distance(std::sregex_iterator(svg.begin(), svg.end(), group), std::sregex_iterator()));
}

}  // namespace vormel
