#pragma once

#include <string>

namespace vormel {

// Checks that keep a run from harming the files around it: the source is
// read only when it is a regular file, and no output may be the source.

// True when Name is a regular file (after links) that can be opened for
// reading.
bool IsReadableRegularFile(const std::string& name);

// Ends the run with FatalError(ExitCode), "Fatal: output file OUTPUT is the
// source file itself", when Output names the source: the same path, or the
// same file by device and inode (a hard or symbolic link).
void RefuseOutputOverSource(const std::string& source, const std::string& output, int exitCode);

}  // namespace vormel
