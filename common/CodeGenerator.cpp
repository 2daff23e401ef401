#include "CodeGenerator.h"

TCodeGenerator::TCodeGenerator(const std::string& fileName, bool braceComments)
    : fileName_(fileName), braceComments_(braceComments), stream_(fileName, kBufferSize) {
    status_ = stream_.Status();
}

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

void TCodeGenerator::WriteText(std::string_view text) {
    if (stream_.Status() == 0) stream_.Write(text);
    status_ = stream_.Status();
}

void TCodeGenerator::WriteLine(std::string_view text) {
    if (stream_.Status() == 0) stream_.Write(text);
    if (stream_.Status() == 0) stream_.Write("\r\n");
    status_ = stream_.Status();
}

void TCodeGenerator::WriteComment(std::string_view text) {
    if (braceComments_) {
        WriteLine("{ " + std::string(text) + " }");
    } else {
        WriteLine("// " + std::string(text));
    }
}

void TCodeGenerator::WriteQuoted(std::string_view text, std::string_view quotes) {
    quotes = quotes.substr(0, 4);
    const char open = quotes.empty() ? '\0' : quotes[0];
    // A single quote character has no closing partner; it closes itself.
    const char close = quotes.size() > 1 ? quotes[1] : open;
    std::string escaped;
    escaped.reserve(text.size() + 2);
    if (!quotes.empty()) escaped += open;
    for (char c : text) {
        if (c == open || c == close || c == '\\' || static_cast<unsigned char>(c) < 32) escaped += '\\';
        escaped += c;
    }
    if (!quotes.empty()) escaped += close;
    WriteText(escaped);
}

void TCodeGenerator::WriteHeader() {
    WriteComment("TCodeGenerator/Vormel version 0.00 alpha by Orlan [27-11-00]");
    WriteComment("Do not edit manually.");
}

void TCodeGenerator::WriteTrailer() { WriteComment("End of file."); }
