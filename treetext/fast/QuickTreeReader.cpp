/*
 * Reads object tree text token by token: Advance skips blanks and comments and leaves the next
 * identifier, string, punctuation or input end in current_, a view into the window that stays good
 * until the next Advance. ReadObjects walks the object clauses, opening and closing objects on
 * open_, and ReadBodyHead fills each object's type and attributes, gathered in attributes_ and
 * added at once. Every CR or LF passed, in blanks, comments or strings, goes through CountLineEnd,
 * where unpairedLineEnd_ joins CR LF into one line end. Tokens this reader refuses stay Unknown,
 * which no step takes, so reading then ends in Failed.
 */
#include "treetext/fast/QuickTreeReader.h"

#include <cstring>
#include <utility>

#include "common/PackedString.h"
#include "common/TextUtils.h"
#include "tree/KeyedCollection.h"
#include "treetext/CharacterTables.h"

namespace vormel {

namespace {

// Names and strings longer than this are refused, leaving the text to the general reader.
constexpr std::size_t kMaxText = PackedString::kMaxLength;
// Room for any token this reader takes, which is at most 255 bytes long
// between its quotes, and the byte after it.
constexpr std::size_t kTokenRoom = 1024;

// CR and LF, which must be counted one by one wherever they stand, even inside strings and
// comments.
constexpr CharTable kLineEndTable = WithChar(WithChar(CharTable{}, '\r', true), '\n', true);
// Blanks that end no line.
constexpr CharTable kPlainBlankTable = WithChar(WithChar(kBlankTable, '\r', false), '\n', false);
// What a string holds as it stands and ends no line: all but the
// backslash, the quote, CR and LF.
constexpr CharTable kPlainStringTable = WithChar(
    WithChar(WithChar(WithChar(CharRange(CharTable{}, '\0', '\xFF'), '"', false), '\\', false), '\r', false), '\n',
    false);

// What a line comment runs over before the line end that closes it.
constexpr CharTable kLineCommentTable = WithChar(WithChar(CharRange(CharTable{}, '\0', '\xFF'), '\r', false), '\n', false);

// The first byte at or after Next that is not in Table, or End; for "  ab" with the blank table it
// gives the "a".
const char* SkipTable(const CharTable& table, const char* next, const char* end) {
    while (next != end && InTable(table, *next)) ++next;
    return next;
}

}  // namespace

// Finished objects go to Root through open_.
QuickTreeReader::QuickTreeReader(InputStream& input, TDataObject& root)
    : window_(input), root_(&root), open_(root) {}

// Any depth, so that ends of any number of objects open before the start are taken; root_ stays
// null.
QuickTreeReader::QuickTreeReader(InputStream& input) : window_(input), open_(OpenObjects::kAnyDepth) {}

// Advance loads the first token; ReadBodyHead needs root_, which only the whole-text constructor
// sets.
ReadStatus QuickTreeReader::Read(std::uint64_t stopAt) {
    stopAt_ = stopAt;
    Advance();
    if (!ReadBodyHead(*root_)) return ReadStatus::Failed;
    return ReadToEnd();
}

// Current_ still holds the token Read stopped at, so reading resumes there; with no stop point
// StopsHere never fires again.
ReadStatus QuickTreeReader::ReadOn() {
    stopAt_ = kNoStop;
    return ReadToEnd();
}

// The first token's offset is where Join expects this reader to have stopped; a string or end
// there gives kNoStop and the rest is refused. Line ends passed before that token were counted by
// the first reader too, so they are remembered and left out by Join.
ReadStatus QuickTreeReader::ReadRest(std::stop_token stop) {
    stop_ = std::move(stop);
    Advance();
    stoppedAt_ = CurrentOffset();
    if (stoppedAt_ == kNoStop) return ReadStatus::Failed;
    lineEndsBeforeStart_ = lineEnds_;
    return ReadToEnd();
}

// Example: Read stopped at the "object" at offset 5000; Rest began after a line end at 4990 and
// skipped blanks to that same token, so both offsets are 5000.
bool QuickTreeReader::Join(QuickTreeReader& rest, std::span<const NameId> numbers) {
    if (rest.stoppedAt_ != stoppedAt_ || !open_.CanJoin(rest.open_)) return false;
    open_.Join(rest.open_, numbers);
    // From its first token on Rest counted what this reader would have.
    lineEnds_ += rest.lineEnds_ - rest.lineEndsBeforeStart_;
    return true;
}

// For each LF, skips spaces, tabs and block comments that close on that line; when "object" in any
// letter case follows, not run on by an identifier byte, the byte after the LF is the answer.
std::size_t QuickTreeReader::FindRestStart(std::string_view bytes) {
    constexpr std::string_view kObject = "object";
    for (std::size_t at = bytes.find('\n'); at != std::string_view::npos; at = bytes.find('\n', at + 1)) {
        // Blanks and comments that close on the line may stand before it.
        std::size_t clause = at + 1;
        for (;;) {
            clause = bytes.find_first_not_of(" \t", clause);
            if (clause == std::string_view::npos || bytes.substr(clause, 2) != "/*") break;
            const std::size_t close = bytes.find("*/", clause + 2);
            if (close == std::string_view::npos ||
                bytes.substr(clause, close - clause).find('\n') != std::string_view::npos)
                break;
            clause = close + 2;
        }
        // The byte after "object" must lie in Bytes to be checked.
        if (clause == std::string_view::npos || clause + kObject.size() >= bytes.size()) break;
        if (EqualFolded(bytes.substr(clause, kObject.size()), kObject) &&
            !InTable(kIdentTable, bytes[clause + kObject.size()])) {
            return at + 1;
        }
    }
    return std::string_view::npos;
}

// Only checked at the top of ReadObjects, so a stop falls between clauses, at an "object" or ")"
// token or what ends the body.
bool QuickTreeReader::StopsHere() {
    if (stopAt_ == kNoStop) return false;
    const std::uint64_t at = CurrentOffset();
    if (at == kNoStop || at < stopAt_) return false;
    stoppedAt_ = at;
    return true;
}

std::uint64_t QuickTreeReader::CurrentOffset() const {
    // A string's text starts after its quote, so its data would not give the token's offset.
    if (current_.kind != Kind::Identifier && current_.kind != Kind::Punctuation) return kNoStop;
    return window_.OffsetOf(current_.text.data());
}

// Any byte besides CR and LF breaks a pending pair: "\r\n" counts one line end, "\r\r" two, "\r
// x\n" two.
void QuickTreeReader::CountLineEnds(std::string_view bytes) {
    for (const char c : bytes) {
        if (InTable(kLineEndTable, c)) {
            CountLineEnd(c);
        } else {
            unpairedLineEnd_ = 0;
        }
    }
}

void QuickTreeReader::Advance() {
    // Reset to Unknown, so a byte starting no known token, or a refused token, leaves it Unknown.
    current_ = Token{};
    if (!SkipSpace()) return;
    // Brings the whole token, up to 255 bytes between quotes, and the byte after it into view, so
    // the token readers need not refill.
    window_.Have(kTokenRoom);
    if (window_.next == window_.end) {
        current_.kind = Kind::End;
    } else if (InTable(kIdentStartTable, *window_.next)) {
        ReadIdentifier();
    } else if (*window_.next == '"') {
        ReadString();
    } else if (*window_.next == '=' || *window_.next == '(' || *window_.next == ')') {
        current_ = {Kind::Punctuation, *window_.next, {window_.next, 1}};
        ++window_.next;
        unpairedLineEnd_ = 0;
    }
}

// A byte that is no blank, '/' or '<' starts a token at once; '<' matters because "<-" opens a
// line comment.
bool QuickTreeReader::SkipSpace() {
    // Most tokens follow another one at once.
    if (window_.next != window_.end && !InTable(kBlankTable, *window_.next) && *window_.next != '/' && *window_.next != '<') return true;
    for (;;) {
        // Two bytes so a comment opener is seen whole.
        window_.Have(2);
        if (window_.next == window_.end) return true;
        const char c = *window_.next;
        if (InTable(kPlainBlankTable, c)) {
            window_.next = SkipTable(kPlainBlankTable, window_.next, window_.end);
            // A blank between CR and LF makes them two line ends.
            unpairedLineEnd_ = 0;
        } else if (InTable(kLineEndTable, c)) {
            CountLineEnd(*window_.next++);
        } else if (c != '/' && c != '<') {
            return true;
        } else if (window_.end - window_.next >= 2 && c == '/' && window_.next[1] == '*') {
            window_.next += 2;
            if (!SkipBlockComment()) return false;
        } else if (window_.end - window_.next >= 2 && ((c == '/' && window_.next[1] == '/') || (c == '<' && window_.next[1] == '-'))) {
            window_.next += 2;
            SkipLineComment();
        } else {
            // A lone '/' or '<' starts no token this reader knows.
            return false;
        }
    }
}

// Fewer than two bytes left means the comment is still open at the input's end, which fails.
bool QuickTreeReader::SkipBlockComment() {
    unpairedLineEnd_ = 0;
    for (;;) {
        window_.Have(2);
        if (window_.end - window_.next < 2) return false;
        // The last byte is left out so the byte after a found '*' is always in view; without a
        // star all but that byte are counted and the loop refills.
        const void* star = std::memchr(window_.next, '*', static_cast<std::size_t>(window_.end - window_.next - 1));
        const char* const stop = star != nullptr ? static_cast<const char*>(star) : window_.end - 1;
        CountLineEnds({window_.next, static_cast<std::size_t>(stop - window_.next)});
        window_.next = stop;
        if (star == nullptr) continue;
        CountLineEnds({window_.next++, 1});
        if (*window_.next == '/') {
            CountLineEnds({window_.next++, 1});
            return true;
        }
    }
}

// Ends at the first CR or LF, which is counted; its partner of a CR LF pair is left to SkipSpace,
// where unpairedLineEnd_ joins them. At the input's end the comment simply ends.
void QuickTreeReader::SkipLineComment() {
    unpairedLineEnd_ = 0;
    for (;;) {
        window_.Have(1);
        if (window_.next == window_.end) return;
        window_.next = SkipTable(kLineCommentTable, window_.next, window_.end);
        if (window_.next != window_.end) {
            CountLineEnd(*window_.next++);
            return;
        }
    }
}

void QuickTreeReader::ReadIdentifier() {
    const char* const start = window_.next;
    window_.next = SkipTable(kIdentTable, window_.next + 1, window_.end);
    const auto length = static_cast<std::size_t>(window_.next - start);
    // A longer name would be cut; the window may end inside it.
    if (length > kMaxText || window_.next == window_.end) return;
    current_ = {Kind::Identifier, 0, {start, length}};
    unpairedLineEnd_ = 0;
}

void QuickTreeReader::ReadString() {
    const char* const start = window_.next + 1;
    unpairedLineEnd_ = 0;  // the opening quote
    const char* close = SkipTable(kPlainStringTable, start, window_.end);
    while (close != window_.end && InTable(kLineEndTable, *close)) {
        CountLineEnd(*close);
        close = SkipTable(kPlainStringTable, close + 1, window_.end);
        // Plain bytes between two line ends in a string keep them from pairing.
        if (close != start && !InTable(kLineEndTable, close[-1])) unpairedLineEnd_ = 0;
    }
    // An escape, a doubled quote, a string that would be cut or that does
    // not end in view.
    if (close == window_.end || *close != '"' || close + 1 == window_.end || close[1] == '"') return;
    const std::string_view text(start, static_cast<std::size_t>(close - start));
    if (text.size() > kMaxText) return;
    unpairedLineEnd_ = 0;  // the closing quote
    window_.next = close + 1;
    current_ = {Kind::String, 0, text};
}

bool QuickTreeReader::IsKeyword(std::string_view keyword) const {
    // Lengths are compared first so EqualFolded sees views of one size; "OBJECT" matches "object".
    return current_.kind == Kind::Identifier && current_.text.size() == keyword.size() &&
           EqualFolded(current_.text, keyword);
}

bool QuickTreeReader::TakePunctuation(char expected) {
    // The token is taken only when it matches.
    if (current_.kind != Kind::Punctuation || current_.punctuation != expected) return false;
    Advance();
    return true;
}

// Both the type clause and the attributes clause may be absent; the type must be given as a
// string.
bool QuickTreeReader::ReadBodyHead(TDataObject& object) {
    if (IsKeyword("type")) {
        Advance();
        if (!TakePunctuation('=') || current_.kind != Kind::String) return false;
        object.SetType(current_.text);
        Advance();
    }
    if (!IsKeyword("attributes")) return true;
    Advance();
    return TakePunctuation('=') && TakePunctuation('(') && ReadAttributes(object) && TakePunctuation(')');
}

// Reads straight from the window with no Have, so current_.text, the attribute's name, stays good;
// window_.next moves only once the whole value is found. Line ends are not taken here because they
// must be counted.
bool QuickTreeReader::TakeValueInPlace(std::string_view& value) {
    const char* next = SkipTable(kPlainBlankTable, window_.next, window_.end);
    if (next == window_.end || *next != '=') return false;
    next = SkipTable(kPlainBlankTable, next + 1, window_.end);
    if (next == window_.end || *next != '"') return false;
    const char* const start = next + 1;
    const char* const close = SkipTable(kPlainStringTable, start, window_.end);
    if (close == window_.end || *close != '"' || close + 1 == window_.end || close[1] == '"') return false;
    value = {start, static_cast<std::size_t>(close - start)};
    if (value.size() > kMaxText) return false;
    window_.next = close + 1;
    unpairedLineEnd_ = 0;
    return true;
}

bool QuickTreeReader::TakeNameInPlace() {
    // Room for a whole token on both sides of the blanks, so ReadIdentifier sees a name as Advance
    // would.
    if (static_cast<std::size_t>(window_.end - window_.next) < kTokenRoom) return false;
    // Blanks and line ends are taken as SkipSpace takes them.
    while (window_.next != window_.end && InTable(kBlankTable, *window_.next)) {
        if (InTable(kLineEndTable, *window_.next)) {
            CountLineEnd(*window_.next++);
        } else {
            window_.next = SkipTable(kPlainBlankTable, window_.next, window_.end);
            unpairedLineEnd_ = 0;
        }
    }
    if (static_cast<std::size_t>(window_.end - window_.next) < kTokenRoom || !InTable(kIdentStartTable, *window_.next)) return false;
    ReadIdentifier();
    return current_.kind == Kind::Identifier;
}

bool QuickTreeReader::ReadAttributes(TDataObject& object) {
    std::string name;
    while (current_.kind == Kind::Identifier) {
        // A full list is left to the general reader, which reports it.
        if (static_cast<std::size_t>(object.AttributeCount()) + attributes_.Count() >=
            static_cast<std::size_t>(kMaxCollectionSize)) {
            return false;
        }
        if (std::string_view value; TakeValueInPlace(value)) {
            attributes_.Add(current_.text, value);
            if (!TakeNameInPlace()) Advance();
            continue;
        }
        // Advance may refill the window, which would leave current_.text pointing at moved bytes,
        // so the name is copied.
        name.assign(current_.text);
        Advance();
        if (!TakePunctuation('=') || current_.kind != Kind::String) return false;
        attributes_.Add(name, current_.text);
        Advance();
    }
    // Added only once the list is read, so a failure leaves the object's attributes unchanged.
    object.AddAttributes(attributes_);
    attributes_.Clear();
    return true;
}

ReadStatus QuickTreeReader::ReadToEnd() {
    if (const ReadStatus objects = ReadObjects(); objects != ReadStatus::Read) return objects;
    // After the clauses only the input's end may follow; a stray ")" or any other token fails.
    return current_.kind == Kind::End ? ReadStatus::Read : ReadStatus::Failed;
}

ReadStatus QuickTreeReader::ReadObjects() {
    for (;;) {
        if (StopsHere()) return ReadStatus::Stopped;
        // Checked once per clause, so a cancelled ReadRest ends soon.
        if (stop_.stop_requested()) return ReadStatus::Failed;
        if (IsKeyword("object")) {
            Advance();
            if (!TakePunctuation('=') || !TakePunctuation('(')) return ReadStatus::Failed;
            if (!ReadBodyHead(open_.Open())) return ReadStatus::Failed;
        } else if (open_.Depth() > 0 && TakePunctuation(')')) {
            // Fails when the parent's list is full or nothing can be closed.
            if (!open_.Close()) return ReadStatus::Failed;
        } else {
            // The root's body has ended, or, in the rest of a text, the body
            // of one of the objects open at its start.
            return open_.OpenHere() == 0 ? ReadStatus::Read : ReadStatus::Failed;
        }
    }
}

}  // namespace vormel
