/*
 * Turns the text description of a project into a ProjectImage, one line at a time.
 * DescriptionReader::Read passes each line to Statement, which uses a LineScanner to take the
 * keyword and then the name=value fields in order. Values are converted by Number and its
 * wrappers, and element fields are dispatched through the kElementFields table, which also decides
 * which fields each element kind accepts. The project line only fills a ProjectHeader, and the
 * first page line builds the image from it, so the project line must come before any page, and
 * element and raw lines need a page before them. A fault in one statement is thrown as
 * StatementError or ImageError and rewrapped with the line number as DescriptionError.
 */
#include "tools/mkpro/ProjectDescription.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace vormel::mkpro {

namespace {

// A fault in one statement; the reader adds the line number.
class StatementError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One name=value pair, with the value's quotes and escapes already resolved.
struct Field {
    std::string name;
    std::string value;
};

// '\r' counts as a blank, so lines ending in CRLF, which getline leaves with a trailing '\r',
// still scan.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Gives the value 0..15 of one hexadecimal digit of either case, or -1 for any other character,
// which Escape treats as a fault.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Splits one line into its keyword and fields. A value is a bare word or a
// quoted text with the escapes \" \\ \n \r \t and \xHH; '#' outside a
// quoted text starts a comment.
class LineScanner {
public:
    // Holds a view of the line, not a copy, and reads it with the position at_, which only moves
    // forward.
    explicit LineScanner(std::string_view line) : line_(line) {}

    // The keyword, or the empty text for a line without a statement.
    std::string_view Keyword() {
        // Called first. An empty result means the line starts with no letter or digit: a blank or
        // comment-only line, or one starting with something like '='.
        SkipBlanks();
        return Word();
    }

    // True when nothing but blanks and a comment is left.
    bool Finished() {
        SkipBlanks();
        return AtEnd();
    }

    // The next field into Field; false at the end of the statement.
    bool NextField(Field& field) {
        // Fields may be separated by any blanks, but none may stand around the '='. In "name = x"
        // the name ends at the blank and the check below fails.
        SkipBlanks();
        if (AtEnd()) return false;
        field.name = Word();
        if (field.name.empty() || AtEnd() || line_[at_] != '=') {
            throw StatementError("a field is written name=value");
        }
        ++at_;
        // field_ is reused from field to field, so its old value must be cleared before QuotedText
        // appends to it.
        field.value.clear();
        if (!AtEnd() && line_[at_] == '"') {
            QuotedText(field.value);
        } else {
            // A bare value runs to a blank, a quote, a '#' or the line's end, so "name=" gives an
            // empty value. For name=a"b the value stops at the quote, and the next NextField fails
            // on it.
            field.value = BareWord();
        }
        return true;
    }

private:
    // '#' starts a comment everywhere except inside a quoted text, which QuotedText reads without
    // this check.
    bool AtEnd() const { return at_ >= line_.size() || line_[at_] == '#'; }

    void SkipBlanks() {
        while (at_ < line_.size() && IsBlank(line_[at_])) ++at_;
    }

    // Letters and digits: a keyword or a field name.
    std::string_view Word() {
        const std::size_t start = at_;
        while (!AtEnd() && std::isalnum(static_cast<unsigned char>(line_[at_]))) ++at_;
        return line_.substr(start, at_ - start);
    }

    std::string_view BareWord() {
        const std::size_t start = at_;
        while (!AtEnd() && !IsBlank(line_[at_]) && line_[at_] != '"') ++at_;
        return line_.substr(start, at_ - start);
    }

    void QuotedText(std::string& text) {
        ++at_;  // the opening quote
        // Reads to the closing quote. An escaped quote \" is consumed by Escape, so it does not
        // end the text.
        while (at_ < line_.size() && line_[at_] != '"') {
            const char c = line_[at_++];
            if (c == '\\') {
                text += Escape();
            } else {
                text += c;
            }
        }
        if (at_ >= line_.size()) throw StatementError("a quoted text is not closed on its line");
        ++at_;  // the closing quote
    }

    char Escape() {
        if (at_ >= line_.size()) throw StatementError("a backslash ends the line");
        const char c = line_[at_++];
        switch (c) {
            case '"':
            case '\\': return c;
            case 'n': return '\n';
            case 'r': return '\r';
            case 't': return '\t';
            case 'x': {
                // Each digit is checked against the line's end before it is read, so a "\x4" at
                // the end of the line is refused instead of being read past.
                const int high = at_ < line_.size() ? HexDigit(line_[at_]) : -1;
                const int low = at_ + 1 < line_.size() ? HexDigit(line_[at_ + 1]) : -1;
                if (high < 0 || low < 0) throw StatementError("\\x is followed by two hexadecimal digits");
                at_ += 2;
                // For example \x4F gives 4*16+15 = 79. Any byte 0..255 can be written this way,
                // zero included.
                return static_cast<char>(high * 16 + low);
            }
            default: throw StatementError(std::string("unknown escape \\") + c);
        }
    }

    std::string_view line_;
    std::size_t at_ = 0;
};

// A decimal number with an optional minus sign, or 0x and hexadecimal digits.
std::int64_t Number(std::string_view text, std::int64_t lowest, std::int64_t highest) {
    const bool negative = !text.empty() && text[0] == '-';
    std::string_view digits = negative ? text.substr(1) : text;
    int base = 10;
    // The sign is removed first, so "-0x10" is -16. The prefix needs at least one digit after it:
    // "0x" alone stays base 10, where from_chars stops after the 0 and the end check refuses it.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        base = 16;
    }
    std::uint64_t magnitude = 0;
    // from_chars takes no sign and no 0x prefix, which is why both are stripped above. It fails on
    // an empty text or a value beyond 64 bits.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    // Every digit must be consumed, so "12ab" parses 12 and is refused here.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        throw StatementError("'" + std::string(text) + "' is no number");
    }
    // Magnitudes above 2^40 are clamped to the int64 maximum. That lies beyond every bound passed
    // here, so the range check below refuses them, and negating the clamped value cannot overflow.
    const std::int64_t value = magnitude > std::uint64_t{1} << 40 ? std::numeric_limits<std::int64_t>::max()
                                                                  : static_cast<std::int64_t>(magnitude);
    const std::int64_t signedValue = negative ? -value : value;
    if (signedValue < lowest || signedValue > highest) {
        throw StatementError(std::string(text) + " is outside " + std::to_string(lowest) + ".." +
                             std::to_string(highest));
    }
    return signedValue;
}

std::uint8_t Byte(std::string_view text) { return static_cast<std::uint8_t>(Number(text, 0, 255)); }
std::uint16_t Word(std::string_view text) { return static_cast<std::uint16_t>(Number(text, 0, 65535)); }

// A single character that is no digit stands for itself: V for 86.
std::uint8_t CharOrByte(std::string_view text) {
    // Only a one-character text that is not a digit counts as a character: "7" is the number 7,
    // and "-" goes to Byte and is refused.
    if (text.size() == 1 && !std::isdigit(static_cast<unsigned char>(text[0]))) {
        return static_cast<std::uint8_t>(text[0]);
    }
    return Byte(text);
}

// A long field takes any signed or unsigned 32-bit value; both are stored as
// the same four bytes.
std::int32_t Long(std::string_view text) {
    // Accepts the int32 minimum up to the uint32 maximum. The cast through uint32 keeps the bit
    // pattern, so 4294967295 and -1 both give -1.
    const std::int64_t value = Number(text, std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::uint32_t>::max());
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// Comma-separated parts; an empty text has none.
std::vector<std::string_view> Parts(std::string_view text) {
    std::vector<std::string_view> parts;
    // Empty parts are kept, so "1,,2" gives three parts and fails in Long. A trailing comma adds
    // nothing, because the loop stops once the text after it is empty: "1,2," gives two parts.
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        parts.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return parts;
}

void LongList(std::string_view text, std::vector<std::int32_t>& items) {
    // Appends instead of replacing, so repeated fields add up: inputs=1,2 inputs=3 gives 1,2,3.
    for (std::string_view part : Parts(text)) items.push_back(Long(part));
}

Knee MakeKnee(std::string_view text) {
    const std::vector<std::string_view> parts = Parts(text);
    // For example "10,20,10,60,V" is five parts: four coordinates and the type V.
    if (parts.size() != 5 && parts.size() != 9) {
        throw StatementError("a knee is left,top,right,bottom,type and, if wanted, the four bytes of the separator");
    }
    Knee knee;
    knee.left = Long(parts[0]);
    knee.top = Long(parts[1]);
    knee.right = Long(parts[2]);
    knee.bottom = Long(parts[3]);
    knee.type = CharOrByte(parts[4]);
    if (parts.size() == 9) {
        // The separator bytes fill knee.separator in order. With five parts, separator is not set
        // here.
        for (std::size_t i = 0; i < knee.separator.size(); ++i) knee.separator[i] = Byte(parts[5 + i]);
    }
    return knee;
}

// Which element kinds have which fields.
constexpr unsigned KindBit(ElementKind kind) { return 1u << static_cast<unsigned>(kind); }
constexpr unsigned kBlockKinds =
    KindBit(ElementKind::Block) | KindBit(ElementKind::Process) | KindBit(ElementKind::Condition);
constexpr unsigned kEntryKinds = KindBit(ElementKind::Entry) | KindBit(ElementKind::Exit);
constexpr unsigned kDeclarationKinds = KindBit(ElementKind::Constants) | KindBit(ElementKind::Variables);
constexpr unsigned kCommentKind = KindBit(ElementKind::Comment);
constexpr unsigned kConnectorKind = KindBit(ElementKind::Connector);
constexpr unsigned kAllKinds = kBlockKinds | kEntryKinds | kDeclarationKinds | kCommentKind | kConnectorKind;
// Condition, Comment and Connector have no name field.
constexpr unsigned kNamedKinds =
    KindBit(ElementKind::Block) | KindBit(ElementKind::Process) | kEntryKinds | kDeclarationKinds;
// Connector, entry and exit take no size and no text lines.
constexpr unsigned kSizedKinds = kBlockKinds | kDeclarationKinds | kCommentKind;

// A field whose kinds mask leaves out the line's kind is reported as unknown for that keyword,
// just as a misspelt name is.
struct ElementFieldRule {
    std::string_view name;
    unsigned kinds;
    void (*set)(Element& element, const std::string& value);
};

// FindRule searches this table in order. Scalar setters overwrite when a field is repeated, while
// text, inputs, outputs and knee append: two text= fields give two lines.
constexpr std::array kElementFields = {
    ElementFieldRule{"tag", kAllKinds, [](Element& e, const std::string& v) { e.tag = Long(v); }},
    ElementFieldRule{"code", kAllKinds, [](Element& e, const std::string& v) { e.code = Byte(v); }},
    ElementFieldRule{"name", kNamedKinds, [](Element& e, const std::string& v) { e.name = v; }},
    ElementFieldRule{"top", kAllKinds & ~kConnectorKind, [](Element& e, const std::string& v) { e.top = Word(v); }},
    ElementFieldRule{"left", kAllKinds & ~kConnectorKind,
                     [](Element& e, const std::string& v) { e.left = Word(v); }},
    ElementFieldRule{"height", kSizedKinds, [](Element& e, const std::string& v) { e.height = Long(v); }},
    ElementFieldRule{"width", kSizedKinds, [](Element& e, const std::string& v) { e.width = Long(v); }},
    ElementFieldRule{"text", kSizedKinds, [](Element& e, const std::string& v) { e.strings.push_back(v); }},
    ElementFieldRule{"textcount", kSizedKinds, [](Element& e, const std::string& v) { e.stringCount = Long(v); }},
    ElementFieldRule{"inputs", kBlockKinds | kEntryKinds,
                     [](Element& e, const std::string& v) { LongList(v, e.inputs); }},
    ElementFieldRule{"inputcount", kBlockKinds | kEntryKinds,
                     [](Element& e, const std::string& v) { e.inputCount = Long(v); }},
    ElementFieldRule{"outputs", kBlockKinds | kEntryKinds,
                     [](Element& e, const std::string& v) { LongList(v, e.outputs); }},
    ElementFieldRule{"outputcount", kBlockKinds | kEntryKinds,
                     [](Element& e, const std::string& v) { e.outputCount = Long(v); }},
    ElementFieldRule{"kind", kEntryKinds, [](Element& e, const std::string& v) { e.entryKind = Byte(v); }},
    ElementFieldRule{"arrowx", kCommentKind, [](Element& e, const std::string& v) { e.arrowX = Long(v); }},
    ElementFieldRule{"arrowy", kCommentKind, [](Element& e, const std::string& v) { e.arrowY = Long(v); }},
    ElementFieldRule{"topleft", kConnectorKind, [](Element& e, const std::string& v) { e.topLeft = Long(v); }},
    ElementFieldRule{"from", kConnectorKind, [](Element& e, const std::string& v) { e.tagStart = Long(v); }},
    ElementFieldRule{"to", kConnectorKind, [](Element& e, const std::string& v) { e.tagEnd = Long(v); }},
    ElementFieldRule{"topstart", kConnectorKind, [](Element& e, const std::string& v) { e.topStart = Long(v); }},
    ElementFieldRule{"topend", kConnectorKind, [](Element& e, const std::string& v) { e.topEnd = Long(v); }},
    ElementFieldRule{"knee", kConnectorKind,
                     [](Element& e, const std::string& v) { e.knees.push_back(MakeKnee(v)); }},
};

struct ElementKeyword {
    std::string_view keyword;
    ElementKind kind;
};

constexpr std::array kElementKeywords = {
    ElementKeyword{"block", ElementKind::Block},         ElementKeyword{"process", ElementKind::Process},
    ElementKeyword{"condition", ElementKind::Condition}, ElementKeyword{"entry", ElementKind::Entry},
    ElementKeyword{"exit", ElementKind::Exit},           ElementKeyword{"constants", ElementKind::Constants},
    ElementKeyword{"variables", ElementKind::Variables}, ElementKeyword{"comment", ElementKind::Comment},
    ElementKeyword{"connector", ElementKind::Connector},
};

// project, page and raw are handled in Statement before this table is consulted.
std::optional<ElementKind> KindOf(std::string_view keyword) {
    for (const ElementKeyword& entry : kElementKeywords) {
        if (entry.keyword == keyword) return entry.kind;
    }
    return std::nullopt;
}

// [[noreturn]] lets ElementStatement call rule->set right after the check, with no else branch.
[[noreturn]] void UnknownField(const Field& field, std::string_view keyword) {
    throw StatementError("no field '" + field.name + "' in a " + std::string(keyword) + " line");
}

// Reads statements in order; the image is made at the first page, when the
// header is complete.
class DescriptionReader {
public:
    // Only StatementError and ImageError become DescriptionError with the current line number;
    // other exceptions pass through unchanged.
    ProjectImage Read(std::istream& in) {
        std::string line;
        while (std::getline(in, line)) {
            // Counted from 1 before the statement runs, so an error carries the number of the
            // failing line.
            ++lineNumber_;
            try {
                Statement(line);
            } catch (const StatementError& error) {
                throw DescriptionError(lineNumber_, error.what());
            } catch (const ImageError& error) {
                throw DescriptionError(lineNumber_, error.what());
            }
        }
        // A description without any page still yields an image holding only the header. Otherwise
        // the image built at the first page is moved out.
        return image_ ? std::move(*image_) : ProjectImage(header_);
    }

private:
    void Statement(std::string_view line) {
        LineScanner scanner(line);
        const std::string_view keyword = scanner.Keyword();
        if (keyword.empty()) {
            // A line whose first non-blank character is not a letter, a digit or '#' is refused
            // here; blank and comment-only lines are skipped.
            if (!scanner.Finished()) throw StatementError("a statement begins with its keyword");
            return;
        }
        if (keyword == "project") {
            ProjectStatement(scanner);
        } else if (keyword == "page") {
            PageStatement(scanner);
        } else if (keyword == "raw") {
            RawStatement(scanner);
        } else if (const std::optional<ElementKind> kind = KindOf(keyword)) {
            ElementStatement(scanner, *kind, keyword);
        } else {
            throw StatementError("unknown keyword '" + std::string(keyword) + "'");
        }
    }

    void ProjectStatement(LineScanner& scanner) {
        // After the first page the header has already been copied into the image, so later project
        // fields would have no effect, and the line is refused instead.
        if (image_) throw StatementError("the project line comes before the first page");
        // Fields may come in any order and may be repeated; the last value wins.
        while (scanner.NextField(field_)) {
            if (field_.name == "name") {
                header_.name = field_.value;
            } else if (field_.name == "file") {
                header_.file = field_.value;
            } else if (field_.name == "author") {
                header_.author = field_.value;
            } else if (field_.name == "code") {
                header_.code = field_.value;
            } else if (field_.name == "pages") {
                // Sets the stored page count. Without it, the image stores the number of pages it
                // holds.
                header_.pageCount = Word(field_.value);
            } else if (field_.name == "date") {
                // The date is kept as raw bytes. The array is zeroed and the value copied to its
                // start, so a shorter text is padded with zero bytes.
                if (field_.value.size() > header_.date.size()) throw StatementError("a date holds 8 bytes");
                header_.date = {};
                std::copy(field_.value.begin(), field_.value.end(), header_.date.begin());
            } else {
                UnknownField(field_, "project");
            }
        }
    }

    // Fields that are not given keep PageHeader's defaults: visible 1, position 0, and a name
    // length taken from the name.
    void PageStatement(LineScanner& scanner) {
        PageHeader page;
        while (scanner.NextField(field_)) {
            if (field_.name == "name") {
                page.name = field_.value;
            } else if (field_.name == "visible") {
                page.visible = Byte(field_.value);
            } else if (field_.name == "position") {
                page.position = Word(field_.value);
            } else if (field_.name == "namelength") {
                page.nameLength = Byte(field_.value);
            } else {
                UnknownField(field_, "page");
            }
        }
        // The image is made here from header_, so faults found by ProjectImage's constructor in
        // the header texts are reported on the first page line.
        if (!image_) image_.emplace(header_);
        image_->AddPage(page);
    }

    void ElementStatement(LineScanner& scanner, ElementKind kind, std::string_view keyword) {
        Element element;
        element.kind = kind;
        while (scanner.NextField(field_)) {
            // The rule must exist and must list this kind; otherwise the field is unknown for this
            // keyword.
            const ElementFieldRule* rule = FindRule(field_.name);
            if (rule == nullptr || (rule->kinds & KindBit(kind)) == 0) UnknownField(field_, keyword);
            rule->set(element, field_.value);
        }
        // Every field is parsed before the page check, so a bad field is reported even on a line
        // that comes before any page.
        if (!image_) throw StatementError("elements belong to a page: a page line comes first");
        image_->AddElement(element);
    }

    void RawStatement(LineScanner& scanner) {
        std::string bytes;
        while (scanner.NextField(field_)) {
            if (field_.name != "bytes") UnknownField(field_, "raw");
            // Several bytes fields are joined in order, and escapes such as \x00 let any byte be
            // written.
            bytes += field_.value;
        }
        if (!image_) throw StatementError("raw bytes belong to a page: a page line comes first");
        image_->AddRawBytes(bytes);
    }

    static const ElementFieldRule* FindRule(std::string_view name) {
        for (const ElementFieldRule& rule : kElementFields) {
            if (rule.name == name) return &rule;
        }
        return nullptr;
    }

    ProjectHeader header_;
    std::optional<ProjectImage> image_;
    Field field_;  // reused from field to field
    int lineNumber_ = 0;
};

}  // namespace

// Uses a fresh reader for each call, because the reader keeps the header, the image and the line
// count as state.
ProjectImage ReadDescription(std::istream& in) { return DescriptionReader().Read(in); }

}  // namespace vormel::mkpro
