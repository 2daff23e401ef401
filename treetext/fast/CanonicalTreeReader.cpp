#include "treetext/fast/CanonicalTreeReader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include "common/CodeGenerator.h"
#include "common/PackedString.h"
#include "tree/KeyedCollection.h"
#include "treetext/CharacterTables.h"
#include "treetext/ObjectTreeWriter.h"
#include "treetext/TextReader.h"

namespace vormel {

namespace {

constexpr std::size_t kMaxText = PackedString::kMaxLength;
// The longest line the writer makes, an attribute line at the deepest
// indentation with every byte of a 255-byte value escaped, fits this room
// twice: a line and the start of the next are always at hand together.
constexpr std::size_t kLineRoom = 4096;

// The bytes that a value holds as they stand: the writer puts a backslash
// before control characters, the double quote and the backslash.
constexpr CharTable kPlainValueTable =
    WithChar(WithChar(CharRange(CharTable{}, ' ', '\xFF'), '"', false), '\\', false);

}  // namespace

CanonicalTreeReader::CanonicalTreeReader(InputStream& input, TDataObject& root)
    : window_(input), root_(&root), open_(root) {}

CanonicalTreeReader::CanonicalTreeReader(InputStream& input) : window_(input), open_(0) {}

ReadStatus CanonicalTreeReader::Read(std::uint64_t stopAt) {
    stopAt_ = stopAt;
    window_.Have(kLineRoom);
    if (!ReadFrameText(TObjectTreeWriter::Frame().before)) return ReadStatus::Failed;
    bodyBegin_ = window_.Offset();
    if (!ReadBodyHead(*root_, 0)) return ReadStatus::Failed;
    return ReadToEnd();
}

ReadStatus CanonicalTreeReader::ReadOn() {
    stopAt_ = kNoStop;
    return ReadToEnd();
}

ReadStatus CanonicalTreeReader::ReadRest(std::stop_token stop) {
    stop_ = std::move(stop);
    window_.Have(kLineRoom);
    stoppedAt_ = window_.Offset();
    // The indentation of the object clause after the empty line tells the
    // depth, unless it is the deepest one, which serves every depth beyond.
    const std::string_view ahead(window_.next, static_cast<std::size_t>(window_.end - window_.next));
    if (!ahead.starts_with("\r\n")) return ReadStatus::Failed;
    const std::size_t blanks = std::min(ahead.find_first_not_of(' ', 2), ahead.size()) - 2;
    if (blanks % 2 != 0 || blanks >= TCodeGenerator::Indentation(INT_MAX).size()) return ReadStatus::Failed;
    open_ = OpenObjects(static_cast<int>(blanks / 2));
    return ReadToEnd();
}

bool CanonicalTreeReader::Join(CanonicalTreeReader& rest, std::span<const NameId> numbers) {
    if (rest.stoppedAt_ != stoppedAt_ || !open_.CanJoin(rest.open_)) return false;
    open_.Join(rest.open_, numbers);
    lineEnds_ += rest.lineEnds_;
    lineCount_ = lineEnds_ + 1;
    bodyEnd_ = rest.bodyEnd_;
    return true;
}

std::size_t CanonicalTreeReader::FindRestStart(std::string_view bytes) {
    // The empty line before an object clause that is not the deepest.
    constexpr std::string_view kClauseStart = "object = (\r\n";
    const std::size_t deepest = TCodeGenerator::Indentation(INT_MAX).size();
    for (std::size_t at = bytes.find("\n\r\n"); at != std::string_view::npos;
         at = bytes.find("\n\r\n", at + 1)) {
        const std::size_t clause = bytes.find_first_not_of(' ', at + 3);
        if (clause == std::string_view::npos) break;
        if ((clause - at - 3) < deepest && bytes.substr(clause, kClauseStart.size()) == kClauseStart)
            return at + 1;
    }
    return std::string_view::npos;
}

bool CanonicalTreeReader::TakeIndentedText(int depth, std::string_view text) {
    const char* const start = window_.next;
    if (TakeText(TCodeGenerator::Indentation(depth)) && TakeText(text)) return true;
    window_.next = start;
    return false;
}

bool CanonicalTreeReader::ReadFrameText(std::string_view text) {
    if (!TakeText(text)) return false;
    lineEnds_ += static_cast<std::uint32_t>(std::count(text.begin(), text.end(), '\n'));
    return true;
}

ReadStatus CanonicalTreeReader::ReadToEnd() {
    if (const ReadStatus objects = ReadObjects(); objects != ReadStatus::Read) return objects;
    bodyEnd_ = window_.Offset();
    window_.Have(kLineRoom);
    if (!ReadFrameText(TObjectTreeWriter::Frame().after) || !window_.AtInputEnd()) return ReadStatus::Failed;
    lineCount_ = lineEnds_ + 1;
    return ReadStatus::Read;
}

ReadStatus CanonicalTreeReader::ReadObjects() {
    for (;;) {
        window_.Have(kLineRoom);
        if (window_.Offset() >= stopAt_) {
            stoppedAt_ = window_.Offset();
            return ReadStatus::Stopped;
        }
        if (stop_.stop_requested()) return ReadStatus::Failed;
        const int depth = open_.Depth();
        if (StartsChild(depth)) {
            if (!ReadBodyHead(open_.Open(), depth + 1)) return ReadStatus::Failed;
        } else if (depth > 0 && TakeIndentedText(depth - 1, ")")) {
            if (!TakeLineEnd() || !open_.Close()) return ReadStatus::Failed;
        } else {
            return depth == 0 ? ReadStatus::Read : ReadStatus::Failed;
        }
    }
}

bool CanonicalTreeReader::StartsChild(int depth) {
    // The empty line before a child, or before the frame's end at the root.
    const char* const start = window_.next;
    if (TakeText("\r\n") && TakeIndentedText(depth, "object = (\r\n")) {
        lineEnds_ += 2;
        return true;
    }
    window_.next = start;
    return false;
}

bool CanonicalTreeReader::ReadBodyHead(TDataObject& object, int depth) {
    window_.Have(kLineRoom);
    return ReadTypeLine(object, depth) && ReadAttributes(object, depth);
}

bool CanonicalTreeReader::ReadTypeLine(TDataObject& object, int depth) {
    if (!TakeIndentedText(depth, "type = ")) return true;
    std::string_view type;
    // The writer leaves out an empty type.
    if (!ReadQuoted(type) || type.empty() || !TakeLineEnd()) return false;
    object.SetType(type);
    return true;
}

bool CanonicalTreeReader::ReadAttributes(TDataObject& object, int depth) {
    if (!TakeIndentedText(depth, "attributes = (")) return true;
    if (!TakeLineEnd()) return false;
    // Every line of the clause is blanks, then its ")" at the body's
    // indentation or an attribute two blanks further in.
    const std::size_t indentation = TCodeGenerator::Indentation(depth).size();
    for (;;) {
        window_.Have(kLineRoom);
        const auto blanks = static_cast<std::size_t>(SkipSpaces(window_.next, window_.end) - window_.next);
        window_.next += blanks;
        if (blanks == indentation && window_.next != window_.end && *window_.next == ')') {
            ++window_.next;
            break;
        }
        if (blanks != indentation + 2 || !ReadAttributeLine()) return false;
    }
    // The writer leaves out an empty clause.
    if (!TakeLineEnd() || attributes_.Count() == 0) return false;
    object.AddAttributes(attributes_);
    attributes_.Clear();
    return true;
}

bool CanonicalTreeReader::ReadAttributeLine() {
    std::string_view name;
    std::string_view value;
    if (!ReadName(name) || !TakeText(" = ") || !ReadQuoted(value) || !TakeLineEnd()) return false;
    // A full list is left to the general reader, which reports it.
    if (attributes_.Count() >= static_cast<std::size_t>(kMaxCollectionSize)) return false;
    attributes_.Add(name, value);
    return true;
}

bool CanonicalTreeReader::ReadName(std::string_view& name) {
    if (window_.next == window_.end || !InTable(kIdentStartTable, *window_.next)) return false;
    const char* const start = window_.next++;
    while (window_.next != window_.end && InTable(kIdentTable, *window_.next)) ++window_.next;
    name = {start, static_cast<std::size_t>(window_.next - start)};
    return name.size() <= kMaxText;
}

bool CanonicalTreeReader::ReadQuoted(std::string_view& value) {
    if (window_.next == window_.end || *window_.next != '"') return false;
    const char* const start = ++window_.next;
    while (window_.next != window_.end && InTable(kPlainValueTable, *window_.next)) ++window_.next;
    if (window_.next != window_.end && *window_.next == '"') {
        value = {start, static_cast<std::size_t>(window_.next++ - start)};
        return value.size() <= kMaxText;
    }
    // A value with escapes is decoded aside.
    decoded_.assign(start, window_.next);
    while (window_.next != window_.end) {
        const char c = *window_.next++;
        if (c == '"') {
            value = decoded_;
            return value.size() <= kMaxText;
        }
        if (InTable(kPlainValueTable, c)) {
            decoded_ += c;
            continue;
        }
        // Only what the writer escapes may follow a backslash, and an escaped
        // CR or LF is left to the general reader, which counts it as a line.
        if (c != '\\' || window_.next == window_.end) return false;
        const char escaped = *window_.next++;
        if (InTable(kPlainValueTable, escaped) || escaped == '\r' || escaped == '\n') return false;
        decoded_ += escaped;
    }
    return false;
}

}  // namespace vormel
