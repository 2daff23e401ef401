/*
 * Locate asks ProgramLine whether a message names a line of the generated program: the file name
 * before the first parenthesis must match programFileName_, and a line number and an optional
 * column must follow. That line's origin in lines_ then goes through Place, which appends the list
 * and element names read from the project tree. LocateAll passes each input line through Locate.
 * It keeps a line's carriage return, and writes a newline only where the input had one.
 */
#include "programs/vormelc/MessageLocator.h"

#include "common/TextUtils.h"
#include "flowchart/FlowchartVocabulary.h"

namespace vormel {

namespace {

std::string_view WithoutDirectory(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal number at the front of Text, taken off it; nothing when Text
// does not start with a digit or the number is out of reach.
std::optional<std::size_t> TakeNumber(std::string_view& text) {
    // Each digit is checked against the cap as soon as it is added, so "1234567890" is refused at
    // its tenth digit and nothing further is read.
    constexpr std::size_t kLargest = 1'000'000'000;
    std::size_t number = 0;
    std::size_t digits = 0;
    while (digits < text.size() && IsDigit(text[digits])) {
        number = number * 10 + static_cast<std::size_t>(text[digits] - '0');
        if (number > kLargest) return std::nullopt;
        ++digits;
    }
    // When there are no digits, Text is left as it was.
    if (digits == 0) return std::nullopt;
    text.remove_prefix(digits);
    return number;
}

void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    out += text;
    out += '"';
}

}  // namespace

MessageLocator::MessageLocator(const TDataObject* project, std::string_view programName,
                               std::vector<LineOrigin> lines)
    : project_(project), programFileName_(WithoutDirectory(programName)), lines_(std::move(lines)) {}

std::optional<std::size_t> MessageLocator::ProgramLine(std::string_view message) const {
    const std::size_t open = message.find('(');
    // The text before the parenthesis is compared without its directory and with case folded, so
    // "C:\out\MAIN.pp(12,5) Error" matches a program named "main.PP".
    if (open == std::string_view::npos ||
        !EqualFolded(WithoutDirectory(message.substr(0, open)), programFileName_)) {
        return std::nullopt;
    }
    std::string_view rest = message.substr(open + 1);
    const std::optional<std::size_t> line = TakeNumber(rest);
    if (!line) return std::nullopt;
    // The column is optional; it must be a number, but its value is dropped.
    if (!rest.empty() && rest.front() == ',') {
        rest.remove_prefix(1);
        if (!TakeNumber(rest)) return std::nullopt;
    }
    // Nothing after the closing parenthesis is looked at. "MAIN.PP(12 ,5)" names no line, because
    // a space follows the 12.
    if (rest.empty() || rest.front() != ')') return std::nullopt;
    return line;
}

std::string MessageLocator::Place(const LineOrigin& origin) const {
    // Locate calls this only after it has checked that the origin has a list and that there is a
    // project, so both dereferences have a target.
    const TDataObject& list = *project_->Child(origin.list);
    std::string place = " [list ";
    AppendQuoted(place, list.GetAttribute(kNameAttribute));
    if (origin.element != LineOrigin::kNone) {
        const TDataObject& element = *list.Child(origin.element);
        place += ", ";
        place += LowerStr(element.TypeView());
        place += ' ';
        place += element.GetAttribute(kTagAttribute);
        place += ' ';
        AppendQuoted(place, element.GetAttribute(kNameAttribute));
    }
    place += ']';
    return place;
}

std::string MessageLocator::Locate(std::string_view message) const {
    std::string located(message);
    const std::optional<std::size_t> line = ProgramLine(message);
    if (!line || *line == 0 || *line > lines_.size()) return located;
    const LineOrigin& origin = lines_[*line - 1];
    // Lines of the program that no list wrote, and a locator without a project, leave the message
    // unchanged.
    if (origin.list == LineOrigin::kNone || project_ == nullptr) return located;
    located += Place(origin);
    return located;
}

void MessageLocator::LocateAll(std::istream& in, std::ostream& out) const {
    std::string line;
    while (std::getline(in, line)) {
        // getline keeps the '\r' of a CRLF line. It is taken off so that the place goes before it,
        // and it is put back after.
        const bool carriageReturn = !line.empty() && line.back() == '\r';
        if (carriageReturn) line.pop_back();
        out << Locate(line);
        if (carriageReturn) out << '\r';
        // eof is set only when the last line had no '\n', so the output ends with a newline
        // exactly when the input did.
        if (!in.eof()) out << '\n';
    }
}

}  // namespace vormel
