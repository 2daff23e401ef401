#include "common/CodeGenerator.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "common/FatalError.h"

namespace vormel {

TCodeGenerator::TCodeGenerator(const std::string& fileName, bool braceComments)
    : fileName_(fileName), braceComments_(braceComments), stream_(fileName, kBufferSize) {
    status_ = stream_.Status();
}

TCodeGenerator::TCodeGenerator(std::string* memory, bool braceComments)
    : braceComments_(braceComments), stream_(memory, kBufferSize) {}

TCodeGenerator::~TCodeGenerator() { Finish(); }

void TCodeGenerator::Start() {
    if (stream_.Status() != 0) return;
    WriteEmptyLine();
    WriteHeader();
}

void TCodeGenerator::Finish() {
    if (finished_) return;
    finished_ = true;
    WriteTrailer();
    stream_.Close();
    status_ = stream_.Status();
}

void TCodeGenerator::ThrowWriteFailure(const std::string& fileName, int errorNumber) {
    const std::string reason = errorNumber != 0 ? std::generic_category().message(errorNumber) : "write error";
    throw FatalError(kWriteFailureExitCode, "Fatal: cannot write file " + fileName + " (" + reason + ")");
}

void TCodeGenerator::CheckWritten() const {
    if (stream_.Status() != 0) ThrowWriteFailure(fileName_, stream_.ErrorNumber());
}

void TCodeGenerator::Complete() {
    Finish();
    CheckWritten();
}

void TCodeGenerator::WriteComment(std::string_view text) {
    if (braceComments_) {
        WriteLine("{ " + std::string(text) + " }");
    } else {
        WriteLine("// " + std::string(text));
    }
}

namespace {

bool IsControl(char c) { return static_cast<unsigned char>(c) < 32; }

// The bytes that need a backslash between double quotes, the quotes of
// every object tree text value.
constexpr std::array<bool, 256> kEscapedInDoubleQuotes = [] {
    std::array<bool, 256> escaped{};
    for (int c = 0; c < 32; ++c) escaped[static_cast<std::size_t>(c)] = true;
    escaped['"'] = true;
    escaped['\\'] = true;
    return escaped;
}();

}  // namespace

void TCodeGenerator::WriteQuoted(std::string_view text, std::string_view quotes) {
    quotes = quotes.substr(0, 4);
    const char open = quotes.empty() ? '\0' : quotes[0];
    // A single quote character has no closing partner; it closes itself.
    const char close = quotes.size() > 1 ? quotes[1] : open;
    if (!quotes.empty()) WriteText({&open, 1});
    if (open == '"' && close == '"') {
        WriteEscaped(text, [](char c) { return kEscapedInDoubleQuotes[static_cast<unsigned char>(c)]; });
    } else {
        WriteEscaped(text, [open, close](char c) { return c == open || c == close || c == '\\' || IsControl(c); });
    }
    if (!quotes.empty()) WriteText({&close, 1});
}

template <class NeedsEscape>
void TCodeGenerator::WriteEscaped(std::string_view text, NeedsEscape needsEscape) {
    // Runs of characters that need no escape are written as they stand.
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (needsEscape(text[i])) {
            WriteText(text.substr(runStart, i - runStart));
            WriteText("\\");
            runStart = i;
        }
    }
    WriteText(text.substr(runStart));
}

void TCodeGenerator::WriteHeader() {
    WriteComment("TCodeGenerator/Vormel version 0.00 alpha by Orlan [27-11-00]");
    WriteComment("Do not edit manually.");
}

void TCodeGenerator::WriteTrailer() { WriteComment("End of file."); }

}  // namespace vormel
