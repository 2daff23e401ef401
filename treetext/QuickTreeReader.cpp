/*
 * Reads object tree text token by token through a window over the input, with any spacing and with
 * comments and line ends anywhere. It takes only forms it can read without escapes and gives False
 * on anything else, so that the general reader can start over. Advance fills current_ with the
 * next token after skipping blanks and comments. The Read methods follow the grammar on current_,
 * and an empty Token, left where a token cannot be taken, fails each of their checks. Line ends
 * are counted as bytes are passed, and unpairedLineEnd_ is cleared on each other byte taken;
 * attribute lines with a plain one-line value are read straight from the bytes.
 */
#include "treetext/QuickTreeReader.h"

#include <cstring>
#include <utility>

#include "common/PackedString.h"
#include "common/TextUtils.h"
#include "tree/KeyedCollection.h"
#include "treetext/CharacterTables.h"

namespace vormel {

namespace {

constexpr std::size_t kMaxText = PackedString::kMaxLength;
// Room for any token this reader takes, which is at most 255 bytes long
// between its quotes, and the byte after it.
constexpr std::size_t kTokenRoom = 1024;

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

const char* SkipTable(const CharTable& table, const char* next, const char* end) {
    while (next != end && InTable(table, *next)) ++next;
    return next;
}

}  // namespace

QuickTreeReader::QuickTreeReader(InputStream& input, TDataObject& root) : input_(input), root_(root) {}

bool QuickTreeReader::Read() {
    // The grammar methods start from current_, so the first token is read before them.
    Advance();
    if (!ReadObjects()) return false;
    // A body that stops on anything but the input's end, such as a stray ')' or name, gives False.
    return current_.kind == Kind::End;
}

// Skips the bytes taken so far in Input and refills, so that Wanted bytes are at hand unless the
// input ends first; the window may be rebuilt, so a view of earlier bytes is copied before a call.
void QuickTreeReader::Have(std::size_t wanted) {
    if (static_cast<std::size_t>(end_ - next_) >= wanted) return;
    if (next_ != nullptr) input_.Skip(static_cast<std::size_t>(next_ - input_.Unread().data()));
    input_.Fill(wanted);
    const std::string_view unread = input_.Unread();
    next_ = unread.data();
    end_ = next_ + unread.size();
}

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
    current_ = Token{};
    if (!SkipSpace()) return;
    // Room for a whole token and the byte after it, so a token that stops at end_ is one the input
    // ends in or one too long to keep.
    Have(kTokenRoom);
    if (next_ == end_) {
        current_.kind = Kind::End;
    } else if (InTable(kIdentStartTable, *next_)) {
        ReadIdentifier();
    } else if (*next_ == '"') {
        ReadString();
    } else if (*next_ == '=' || *next_ == '(' || *next_ == ')') {
        current_ = {Kind::Punctuation, *next_++, {}};
        unpairedLineEnd_ = 0;
    }
}

bool QuickTreeReader::SkipSpace() {
    // Most tokens follow another one at once.
    if (next_ != end_ && !InTable(kBlankTable, *next_) && *next_ != '/' && *next_ != '<') return true;
    for (;;) {
        Have(2);
        if (next_ == end_) return true;
        const char c = *next_;
        if (InTable(kPlainBlankTable, c)) {
            next_ = SkipTable(kPlainBlankTable, next_, end_);
            unpairedLineEnd_ = 0;
        } else if (InTable(kLineEndTable, c)) {
            CountLineEnd(*next_++);
        } else if (c != '/' && c != '<') {
            return true;
        } else if (end_ - next_ >= 2 && c == '/' && next_[1] == '*') {
            next_ += 2;
            if (!SkipBlockComment()) return false;
        } else if (end_ - next_ >= 2 && ((c == '/' && next_[1] == '/') || (c == '<' && next_[1] == '-'))) {
            next_ += 2;
            SkipLineComment();
        } else {
            // A '/' or '<' that starts no comment is no token this reader knows.
            return false;
        }
    }
}

bool QuickTreeReader::SkipBlockComment() {
    unpairedLineEnd_ = 0;
    for (;;) {
        Have(2);
        // Fewer than two bytes after a refill: the input ends inside the comment.
        if (end_ - next_ < 2) return false;
        // The last byte is not searched, so the byte after a found star is always in view; with no
        // star that byte is kept, so a window ending in '*' meets a '/' after the refill.
        const void* star = std::memchr(next_, '*', static_cast<std::size_t>(end_ - next_ - 1));
        const char* const stop = star != nullptr ? static_cast<const char*>(star) : end_ - 1;
        CountLineEnds({next_, static_cast<std::size_t>(stop - next_)});
        next_ = stop;
        if (star == nullptr) continue;
        // The star and the byte after it go through CountLineEnds so that they clear the line-end
        // state like the other bytes of the comment.
        CountLineEnds({next_++, 1});
        if (*next_ == '/') {
            CountLineEnds({next_++, 1});
            return true;
        }
    }
}

void QuickTreeReader::SkipLineComment() {
    unpairedLineEnd_ = 0;
    for (;;) {
        Have(1);
        if (next_ == end_) return;
        next_ = SkipTable(kLineCommentTable, next_, end_);
        if (next_ != end_) {
            // Only the first CR or LF is taken here; the LF of a CR LF is taken by SkipSpace's
            // loop.
            CountLineEnd(*next_++);
            return;
        }
    }
}

void QuickTreeReader::ReadIdentifier() {
    const char* const start = next_;
    next_ = SkipTable(kIdentTable, next_ + 1, end_);
    const auto length = static_cast<std::size_t>(next_ - start);
    // A longer name would be cut; the window may end inside it.
    if (length > kMaxText || next_ == end_) return;
    // Only here does the token become an identifier; otherwise current_ stays empty and the
    // caller's checks fail.
    current_ = {Kind::Identifier, 0, {start, length}};
    unpairedLineEnd_ = 0;
}

void QuickTreeReader::ReadString() {
    const char* const start = next_ + 1;
    unpairedLineEnd_ = 0;  // the opening quote
    const char* close = SkipTable(kPlainStringTable, start, end_);
    // A CR or LF inside the quotes belongs to the string: it is counted as a line and the scan
    // goes on.
    while (close != end_ && InTable(kLineEndTable, *close)) {
        CountLineEnd(*close);
        close = SkipTable(kPlainStringTable, close + 1, end_);
        // A byte that is not a line end, between two line ends, breaks their pairing.
        if (close != start && !InTable(kLineEndTable, close[-1])) unpairedLineEnd_ = 0;
    }
    // An escape, a doubled quote, a string that would be cut or that does
    // not end in view.
    if (close == end_ || *close != '"' || close + 1 == end_ || close[1] == '"') return;
    const std::string_view text(start, static_cast<std::size_t>(close - start));
    if (text.size() > kMaxText) return;
    unpairedLineEnd_ = 0;  // the closing quote
    next_ = close + 1;
    current_ = {Kind::String, 0, text};
}

bool QuickTreeReader::IsKeyword(std::string_view keyword) const {
    // The length check rejects most other names before the folded comparison.
    return current_.kind == Kind::Identifier && current_.text.size() == keyword.size() &&
           EqualFolded(current_.text, keyword);
}

bool QuickTreeReader::TakePunctuation(char expected) {
    if (current_.kind != Kind::Punctuation || current_.punctuation != expected) return false;
    Advance();
    return true;
}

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

// Reads the '= "value"' after the current name straight from the bytes: only blanks that end no
// line may come between, and the value must hold no line end, escape or doubled quote. On failure
// nothing is taken, so the token path reads the same bytes.
bool QuickTreeReader::TakeValueInPlace(std::string_view& value) {
    const char* next = SkipTable(kPlainBlankTable, next_, end_);
    if (next == end_ || *next != '=') return false;
    next = SkipTable(kPlainBlankTable, next + 1, end_);
    if (next == end_ || *next != '"') return false;
    const char* const start = next + 1;
    const char* const close = SkipTable(kPlainStringTable, start, end_);
    if (close == end_ || *close != '"' || close + 1 == end_ || close[1] == '"') return false;
    value = {start, static_cast<std::size_t>(close - start)};
    if (value.size() > kMaxText) return false;
    next_ = close + 1;
    unpairedLineEnd_ = 0;
    return true;
}

bool QuickTreeReader::TakeNameInPlace() {
    // ReadIdentifier tells a too-long name from the window's end only with a token's room at hand,
    // and this path does not refill.
    if (static_cast<std::size_t>(end_ - next_) < kTokenRoom) return false;
    // Blanks and line ends are taken as SkipSpace takes them.
    while (next_ != end_ && InTable(kBlankTable, *next_)) {
        if (InTable(kLineEndTable, *next_)) {
            CountLineEnd(*next_++);
        } else {
            next_ = SkipTable(kPlainBlankTable, next_, end_);
            unpairedLineEnd_ = 0;
        }
    }
    // Anything else, a comment included, is left to Advance, after the blanks already taken.
    if (static_cast<std::size_t>(end_ - next_) < kTokenRoom || !InTable(kIdentStartTable, *next_)) return false;
    ReadIdentifier();
    return current_.kind == Kind::Identifier;
}

bool QuickTreeReader::ReadAttributes(TDataObject& object) {
    std::string name;
    // One attribute per round while the token is a name; the limit counts the object's own
    // attributes and the batch together.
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
        // Advance may refill and move the window, so the name is copied before the value is read.
        name.assign(current_.text);
        Advance();
        if (!TakePunctuation('=') || current_.kind != Kind::String) return false;
        attributes_.Add(name, current_.text);
        Advance();
    }
    // The batch goes to the object in one call and is emptied for the next body.
    object.AddAttributes(attributes_.Pairs());
    attributes_.Clear();
    return true;
}

// Open bodies are kept on open_, innermost last; a child joins its parent only at its ')', so a
// body that does not end never reaches the tree.
bool QuickTreeReader::ReadObjects() {
    if (!ReadBodyHead(root_)) return false;
    for (;;) {
        if (IsKeyword("object")) {
            Advance();
            if (!TakePunctuation('=') || !TakePunctuation('(')) return false;
            open_.push_back(std::make_unique<TDataObject>());
            if (!ReadBodyHead(*open_.back())) return false;
        } else if (!open_.empty() && TakePunctuation(')')) {
            std::unique_ptr<TDataObject> finished = std::move(open_.back());
            open_.pop_back();
            TDataObject& parent = open_.empty() ? root_ : *open_.back();
            // A full list is left to the general reader, which reports it.
            if (parent.ChildCount() >= kMaxCollectionSize) return false;
            parent.AddChild(std::move(finished));
        } else {
            // Anything else ends the root's body, and inside an open object it gives False.
            return open_.empty();
        }
    }
}

}  // namespace vormel
