#pragma once

#include <span>
#include <string>

namespace vormel {

// An output file that is written whole or not at all, and that replaces an
// existing file only when asked to.

// Exit code and console line of an output that is not to be replaced:
// "Fatal: output file NAME exists (use --force to replace it)".
inline constexpr int kOutputExistsExitCode = 255;

// Ends the run with that line when something (a file, a directory, a link)
// has the name Name.
void RefuseExistingOutput(const std::string& name);

// Writes Pieces, one after the other, as the file Name: into a new file
// beside it first, which then takes the name, so that Name never holds a
// part of them. Unless Replace, a file that has come to have the name in the
// meantime stays as it is (RefuseExistingOutput's line). A failure is
// FatalError(101), "Fatal: cannot write file NAME (REASON)", and leaves
// nothing behind.
void WriteWholeFile(const std::string& name, std::span<const std::string> pieces, bool replace);

}  // namespace vormel
