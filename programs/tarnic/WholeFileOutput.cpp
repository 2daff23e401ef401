#include "programs/tarnic/WholeFileOutput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "common/CodeGenerator.h"
#include "common/FatalError.h"

namespace vormel {

namespace {

[[noreturn]] void ThrowOutputExists(const std::string& name) {
    throw FatalError(kOutputExistsExitCode, "Fatal: output file " + name + " exists (use --force to replace it)");
}

// The permissions a new file gets: all that the process's mask lets through.
constexpr mode_t kNewFileMode = 0666;

// The new file beside Name, created with a name of its own that no other
// file has; removed when the object goes unless it was renamed.
class NewFileBeside {
public:
    explicit NewFileBeside(const std::string& name) : target_(name) {
        std::vector<char> pattern(name.begin(), name.end());
        const std::string_view suffix = ".XXXXXX";
        pattern.insert(pattern.end(), suffix.begin(), suffix.end());
        pattern.push_back('\0');
        descriptor_ = ::mkstemp(pattern.data());
        if (descriptor_ < 0) Fail();
        path_ = pattern.data();
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(descriptor_, kNewFileMode & ~mask) != 0) Fail();
    }
    NewFileBeside(const NewFileBeside&) = delete;
    NewFileBeside& operator=(const NewFileBeside&) = delete;
    ~NewFileBeside() {
        if (descriptor_ >= 0) ::close(descriptor_);
        if (!path_.empty()) ::unlink(path_.c_str());
    }

    void Write(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR) continue;
            if (written == 0) errno = EIO;
            if (written <= 0) Fail();
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    void Close() {
        const int descriptor = std::exchange(descriptor_, -1);
        if (::close(descriptor) != 0) Fail();
    }

    // Gives the file the target's name.
    void Rename() {
        if (std::rename(path_.c_str(), target_.c_str()) != 0) Fail();
        path_.clear();
    }

    // Gives the file the target's name unless something has that name, in
    // one step: a second link fails where the name is taken, where a check
    // before the rename would leave a moment for a file to come. A file
    // system without links gets the check and the rename.
    void TakeFreeName() {
        if (::link(path_.c_str(), target_.c_str()) == 0) {
            ::unlink(path_.c_str());
            path_.clear();
            return;
        }
        if (errno == EEXIST) ThrowOutputExists(target_);
        RefuseExistingOutput(target_);
        Rename();
    }

private:
    // Ends the run with the error that errno holds; the destructor removes
    // what was made.
    [[noreturn]] void Fail() const { TCodeGenerator::ThrowWriteFailure(target_, errno); }

    std::string target_;
    std::string path_;
    int descriptor_ = -1;
};

}  // namespace

void RefuseExistingOutput(const std::string& name) {
    std::error_code ignored;
    if (std::filesystem::exists(std::filesystem::symlink_status(name, ignored))) ThrowOutputExists(name);
}

void WriteWholeFile(const std::string& name, std::span<const std::string> pieces, bool replace) {
    NewFileBeside file(name);
    for (const std::string& piece : pieces) file.Write(piece);
    file.Close();
    if (replace) {
        file.Rename();
    } else {
        file.TakeFreeName();
    }
}

}  // namespace vormel
