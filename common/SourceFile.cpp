/*
 * Guards a run's files: the source must be an openable regular file, and an output naming the
 * source ends the run.
 */
#include "common/SourceFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/FatalError.h"

namespace vormel {

bool IsReadableRegularFile(const std::string& name) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(name, ignored) && std::ifstream(name, std::ios::binary).is_open();
}

void RefuseOutputOverSource(const std::string& source, const std::string& output, int exitCode) {
    std::error_code ignored;  // an output that does not exist yet is no source
    // Equal names are caught first; for an output that does not exist yet, equivalent reports
    // false through the ignored error code.
    if (output == source || std::filesystem::equivalent(source, output, ignored)) {
        throw FatalError(exitCode, "Fatal: output file " + output + " is the source file itself");
    }
}

}  // namespace vormel
