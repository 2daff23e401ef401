// Writes the seed corpora of the fuzzers from the test fixtures: the bundled
// example project as .PRO and as the .VRL that tarnic makes of it, the
// worked example of object tree text, and a few defective files of each
// kind.
//
//   fuzz_seeds EXAMPLE.mkpro DIRECTORY
//
// writes DIRECTORY/vormelc/*.VRL and DIRECTORY/tarnic/*.PRO.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "programs/tarnic/Conversion.h"
#include "tests/support/ObjectTreeTextExample.h"
#include "tools/mkpro/ProjectDescription.h"
#include "tools/mkpro/ProjectImage.h"

using namespace vormel;

namespace {

namespace fs = std::filesystem;
using mkpro::Element;
using mkpro::ElementKind;

// One corpus file: its name inside the corpus directory and its bytes.
struct Seed {
    std::string name;
    std::string bytes;
};

std::string ReadFile(const fs::path& name) {
    // Binary mode keeps the CR LF line ends of the fixtures intact.
    std::ifstream file(name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void WriteFile(const fs::path& name, const std::string& bytes) {
    // trunc replaces a seed left by an earlier run. A failed write throws, which main reports with
    // exit code 1.
    std::ofstream file(name, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + name.string());
}

std::string ExampleProject(const fs::path& description) {
    std::ifstream text(description, std::ios::binary);
    if (!text) throw std::runtime_error("cannot read " + description.string());
    // Parses the textual project description and serializes it as .PRO bytes.
    return mkpro::ReadDescription(text).Bytes();
}

// The .VRL that tarnic writes for Project.
std::string Converted(const fs::path& workDirectory, const std::string& project) {
    // Runs tarnic in-process on a copy of the project, quietly. A nonzero exit throws with the
    // console text, and on success the .VRL next to the source is read back.
    const fs::path source = workDirectory / "EXAMPLE.PRO";
    WriteFile(source, project);
    std::ostringstream console;
    const int exitCode = RunProgram("tarnic", {"/q", source.string()}, kTarnicIdentity, ConvertFile, console);
    if (exitCode != 0) throw std::runtime_error("tarnic failed on the example: " + console.str());
    return ReadFile(workDirectory / "EXAMPLE.VRL");
}

std::string OnePage(const std::vector<Element>& elements) {
    // Builds a single page "Main" holding the elements in the given order.
    mkpro::ProjectImage image({.name = "Seed"});
    image.AddPage({.name = "Main"});
    for (const Element& element : elements) image.AddElement(element);
    return image.Bytes();
}

std::vector<Seed> ProjectSeeds(const std::string& example) {
    // A process with tag 2 that lists input 20 and output 21, plus connector 20 with two knees,
    // one marked 'V' and one 'H'.
    const Element process{.kind = ElementKind::Process, .name = "P", .tag = 2, .strings = {"I := 0"},
                          .inputs = {20}, .outputs = {21}};
    const Element connector{.kind = ElementKind::Connector, .tag = 20, .tagStart = 1, .tagEnd = 2,
                            .knees = {{1, 2, 3, 4, 'V', {}}, {5, 6, 7, 8, 'H', {}}}};
    std::string wrongEnd = example;
    // Only the final byte changes, so everything before the end still reads as the example.
    wrongEnd.back() = 'e';
    return {
        {"example.PRO", example},
        {"example-cut.PRO", example.substr(0, example.size() / 2)},
        {"example-wrong-end.PRO", wrongEnd},
        {"no-pages.PRO", mkpro::ProjectImage({.name = "Empty"}).Bytes()},
        {"process-and-connector.PRO", OnePage({process, connector})},
        {"huge-text-count.PRO", OnePage({{.kind = ElementKind::Process, .name = "P", .stringCount = 0x7FFFFFFF}})},
        {"wrong-entry-kind.PRO", OnePage({{.kind = ElementKind::Entry, .name = "S", .entryKind = 10}})},
    };
}

std::vector<Seed> TreeTextSeeds(const std::string& exampleVrl) {
    return {
        {"example.VRL", exampleVrl},
        {"worked-example.VRL", kObjectTreeTextExample},
        {"example-cut.VRL", exampleVrl.substr(0, exampleVrl.size() / 2)},
        {"nested.VRL", "object = ( object = ( type = \"A\" attributes = ( X = \"\\x41\\\\\\\"\" ) ) )"},
        {"single-quotes.VRL", "type = \"P\"\r\nattributes = (\r\n  Name = 'v'\r\n)\r\n"},
        {"open-clause.VRL", "object = ("},
        {"comments.VRL", "// line\r\n/* block */ type = \"P\" { brace }\r\n"},
    };
}

void WriteSeeds(const fs::path& directory, const std::vector<Seed>& seeds) {
    fs::create_directories(directory);
    for (const Seed& seed : seeds) WriteFile(directory / seed.name, seed.bytes);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Exactly two arguments are required; otherwise it prints the usage and exits with code 2.
    if (argc != 3) {
        std::cerr << "usage: fuzz_seeds EXAMPLE.mkpro DIRECTORY\n";
        return 2;
    }
    try {
        const fs::path output = argv[2];
        // A scratch directory for tarnic's run. It is removed only when every seed was written.
        const fs::path work = output / "work";
        fs::create_directories(work);
        const std::string example = ExampleProject(argv[1]);
        WriteSeeds(output / "tarnic", ProjectSeeds(example));
        // The vormelc seeds start from tarnic's conversion of the same example that the tarnic
        // seeds start from.
        WriteSeeds(output / "vormelc", TreeTextSeeds(Converted(work, example)));
        fs::remove_all(work);
    } catch (const std::exception& error) {
        // Any failure, whether unreadable input, a failed write or a failed conversion, ends with
        // code 1.
        std::cerr << "fuzz_seeds: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
