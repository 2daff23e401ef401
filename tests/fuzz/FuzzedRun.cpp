#include "tests/fuzz/FuzzedRun.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vormel {

namespace {

// The directory lives as long as the fuzzing process; each run overwrites
// the files of the one before.
class PrivateDirectory {
public:
    PrivateDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vormel-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        path_ = pattern;
    }
    PrivateDirectory(const PrivateDirectory&) = delete;
    PrivateDirectory& operator=(const PrivateDirectory&) = delete;
    ~PrivateDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

void WriteSource(const std::string& fileName, const std::uint8_t* data, std::size_t size) {
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file) {
        std::perror(fileName.c_str());
        std::abort();
    }
}

// The fatal line comes last; the names and values it quotes may hold line
// ends of their own, so it is looked for in the whole console output.
bool IsExpected(int exitCode, const std::string& console, const std::vector<ExpectedEnd>& expectedEnds) {
    const bool endsWithLineEnd = console.empty() || console.ends_with("\r\n");
    for (const ExpectedEnd& end : expectedEnds) {
        if (end.exitCode == exitCode) return endsWithLineEnd && console.find(end.outputHolds) != std::string::npos;
    }
    return false;
}

}  // namespace

void RunFuzzedProgram(const std::uint8_t* data, std::size_t size, const std::string& sourceName,
                      const ProgramIdentity& identity, const ProgramJob& job,
                      const std::vector<ExpectedEnd>& expectedEnds) {
    static const PrivateDirectory directory;
    const std::string source = directory.File(sourceName);
    WriteSource(source, data, size);

    std::ostringstream console;
    const int exitCode = RunProgram("fuzzer", {"/q", source}, identity, job, console);
    if (!IsExpected(exitCode, console.str(), expectedEnds)) {
        std::fprintf(stderr, "unexpected end of the run: exit code %d, console:\n%s\n", exitCode,
                     console.str().c_str());
        std::abort();
    }
}

}  // namespace vormel
