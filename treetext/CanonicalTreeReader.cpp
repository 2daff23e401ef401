#include "treetext/CanonicalTreeReader.h"

#include <algorithm>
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

CanonicalTreeReader::CanonicalTreeReader(InputStream& input, TDataObject& root) : input_(input), root_(root) {}

bool CanonicalTreeReader::Read() {
    const TreeTextFrame& frame = TObjectTreeWriter::Frame();
    HaveLine();
    if (!ReadFrameText(frame.before)) return false;
    bodyBegin_ = Here();
    if (!ReadObjects()) return false;
    bodyEnd_ = Here();
    HaveLine();
    if (!ReadFrameText(frame.after) || !AtInputEnd()) return false;
    lineCount_ = lineEnds_ + 1;
    return true;
}

std::uint64_t CanonicalTreeReader::Here() const {
    return input_.Offset() + static_cast<std::uint64_t>(next_ - input_.Unread().data());
}

bool CanonicalTreeReader::AtInputEnd() {
    input_.Skip(static_cast<std::size_t>(next_ - input_.Unread().data()));
    next_ = end_ = input_.Unread().data();
    return !input_.Fill(1);
}

void CanonicalTreeReader::HaveLine() {
    if (static_cast<std::size_t>(end_ - next_) >= kLineRoom) return;
    if (next_ != nullptr) input_.Skip(static_cast<std::size_t>(next_ - input_.Unread().data()));
    input_.Fill(kLineRoom);
    const std::string_view unread = input_.Unread();
    next_ = unread.data();
    end_ = next_ + unread.size();
}

bool CanonicalTreeReader::TakeIndentedText(int depth, std::string_view text) {
    const char* const start = next_;
    if (TakeText(TCodeGenerator::Indentation(depth)) && TakeText(text)) return true;
    next_ = start;
    return false;
}

bool CanonicalTreeReader::ReadFrameText(std::string_view text) {
    if (!TakeText(text)) return false;
    lineEnds_ += static_cast<std::uint32_t>(std::count(text.begin(), text.end(), '\n'));
    return true;
}

bool CanonicalTreeReader::ReadObjects() {
    if (!ReadBodyHead(root_, 0)) return false;
    for (;;) {
        HaveLine();
        const int depth = static_cast<int>(open_.size());
        if (StartsChild(depth)) {
            open_.push_back(std::make_unique<TDataObject>());
            if (!ReadBodyHead(*open_.back(), depth + 1)) return false;
        } else if (depth > 0 && TakeIndentedText(depth - 1, ")")) {
            if (!TakeLineEnd()) return false;
            std::unique_ptr<TDataObject> finished = std::move(open_.back());
            open_.pop_back();
            TDataObject& parent = open_.empty() ? root_ : *open_.back();
            // A full list is left to the general reader, which reports it.
            if (parent.ChildCount() >= kMaxCollectionSize) return false;
            parent.AddChild(std::move(finished));
        } else {
            return depth == 0;
        }
    }
}

bool CanonicalTreeReader::StartsChild(int depth) {
    // The empty line before a child, or before the frame's end at the root.
    const char* const start = next_;
    if (TakeText("\r\n") && TakeIndentedText(depth, "object = (\r\n")) {
        lineEnds_ += 2;
        return true;
    }
    next_ = start;
    return false;
}

bool CanonicalTreeReader::ReadBodyHead(TDataObject& object, int depth) {
    HaveLine();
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
        HaveLine();
        const auto blanks = static_cast<std::size_t>(SkipSpaces(next_, end_) - next_);
        next_ += blanks;
        if (blanks == indentation && next_ != end_ && *next_ == ')') {
            ++next_;
            break;
        }
        if (blanks != indentation + 2 || !ReadAttributeLine()) return false;
    }
    // The writer leaves out an empty clause.
    if (!TakeLineEnd() || attributes_.Count() == 0) return false;
    object.AddAttributes(attributes_.Pairs());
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
    if (next_ == end_ || !InTable(kIdentStartTable, *next_)) return false;
    const char* const start = next_++;
    while (next_ != end_ && InTable(kIdentTable, *next_)) ++next_;
    name = {start, static_cast<std::size_t>(next_ - start)};
    return name.size() <= kMaxText;
}

bool CanonicalTreeReader::ReadQuoted(std::string_view& value) {
    if (next_ == end_ || *next_ != '"') return false;
    const char* const start = ++next_;
    while (next_ != end_ && InTable(kPlainValueTable, *next_)) ++next_;
    if (next_ != end_ && *next_ == '"') {
        value = {start, static_cast<std::size_t>(next_++ - start)};
        return value.size() <= kMaxText;
    }
    // A value with escapes is decoded aside.
    decoded_.assign(start, next_);
    while (next_ != end_) {
        const char c = *next_++;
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
        if (c != '\\' || next_ == end_) return false;
        const char escaped = *next_++;
        if (InTable(kPlainValueTable, escaped) || escaped == '\r' || escaped == '\n') return false;
        decoded_ += escaped;
    }
    return false;
}

}  // namespace vormel
