// mkpro: writes Kelbon project files (.PRO) from a text description, or
// makes up a large project for measurements.

#include <charconv>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/mkpro/ProjectDescription.h"
#include "tools/mkpro/SyntheticProject.h"

namespace {

// Exit status for unreadable or unwritable files and bad descriptions.
constexpr int kFailure = 1;
// Exit status for arguments that match neither usage form, and also for a malformed size.
constexpr int kUsageFailure = 2;

int ShowUsage() {
    std::cerr << "usage: mkpro DESCRIPTION OUTPUT.PRO       the project of a description ('-': standard input)\n"
                 "       mkpro --synthetic BYTES OUTPUT.PRO a made-up project of at least BYTES bytes\n";
    return kUsageFailure;
}

int WriteProject(const vormel::mkpro::ProjectImage& image, const std::string& outputName) {
    const std::string bytes = image.Bytes();
    // The image is made into bytes before the file is opened. The status is checked after close,
    // so a failure while flushing on close is reported too.
    std::ofstream output(outputName, std::ios::binary | std::ios::trunc);
    output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    output.close();
    if (!output) {
        std::cerr << "mkpro: cannot write " << outputName << '\n';
        return kFailure;
    }
    return 0;
}

int FromDescription(const std::string& descriptionName, const std::string& outputName) {
    std::ifstream file;
    // With "-" no file is opened and standard input is read.
    if (descriptionName != "-") {
        file.open(descriptionName, std::ios::binary);
        if (!file) {
            std::cerr << "mkpro: cannot read " << descriptionName << '\n';
            return kFailure;
        }
    }
    std::istream& in = descriptionName == "-" ? std::cin : file;
    try {
        // Only DescriptionError is reported here; any other exception leaves main.
        return WriteProject(vormel::mkpro::ReadDescription(in), outputName);
    } catch (const vormel::mkpro::DescriptionError& error) {
        std::cerr << "mkpro: " << descriptionName << ": " << error.what() << '\n';
        return kFailure;
    }
}

int Synthetic(std::string_view sizeText, const std::string& outputName) {
    std::size_t size = 0;
    // from_chars takes decimal digits only, with no sign or spaces. Too large a number gives an
    // error, and trailing text such as "12k" stops before the end; both show usage.
    const auto [end, error] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
    if (sizeText.empty() || error != std::errc() || end != sizeText.data() + sizeText.size()) {
        return ShowUsage();
    }
    return WriteProject(vormel::mkpro::SyntheticProject(size), outputName);
}

}  // namespace

int main(int argc, char* argv[]) {
    // With three arguments, "--synthetic" itself is taken as a description name: "mkpro
    // --synthetic 10" reads a file named "--synthetic".
    if (argc == 4 && std::string_view(argv[1]) == "--synthetic") return Synthetic(argv[2], argv[3]);
    if (argc == 3) return FromDescription(argv[1], argv[2]);
    return ShowUsage();
}
