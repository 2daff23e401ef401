/*
 * Checks Pascal element text token by token before the structurer moves it. A small tokenizer
 * yields words, single symbols and string quotes, skipping white space and the three comment
 * forms. The checks count begin-like openers against end, repeat against until, and parentheses.
 * MovableTextGate picks the check for the element's kind and builds the text in its own buffer, so
 * a view it returns holds only until its next call.
 */
#include "pascal/structure/MovableText.h"

#include <string>

#include "common/TextUtils.h"

namespace vormel {

namespace {

using namespace std::string_view_literals;

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsWordChar(char c) { return IsLetter(c) || (c >= '0' && c <= '9'); }

// The tokens of a text that matter to the gate: words and single symbols,
// as views into the text; strings and comments are skipped whole, and a
// string stands as its opening quote.
class PascalTokens {
public:
    explicit PascalTokens(std::string_view text) : text_(text) {}

    // False at the end, or when a string or comment is not closed (then
    // Broken() is true).
    bool Next(std::string_view& token) {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++at_;
            } else if (c == '{') {
                if (!SkipPast("}", at_ + 1)) return false;
            } else if (c == '(' && Peek(1) == '*') {
                if (!SkipPast("*)", at_ + 2)) return false;
            } else if (c == '/' && Peek(1) == '/') {
                // A line comment ends at the newline, which the next turn skips as white space;
                // one running to the end of the text is not broken.
                const std::size_t end = text_.find('\n', at_);
                at_ = end == std::string_view::npos ? text_.size() : end;
            } else if (c == '\'') {
                // A doubled quote inside a string reads as two strings back to back, both closed.
                token = text_.substr(at_, 1);
                if (!SkipPast("'", at_ + 1)) return false;
                return true;
            } else {
                // Any other character is one token, so ":=" gives ":" then "="; a digit starts a
                // word as a letter does.
                const std::size_t start = at_++;
                if (IsWordChar(c)) {
                    while (at_ < text_.size() && IsWordChar(text_[at_])) ++at_;
                }
                token = text_.substr(start, at_ - start);
                return true;
            }
        }
        return false;
    }

    bool Broken() const { return broken_; }

private:
    char Peek(std::size_t ahead) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }

    bool SkipPast(std::string_view close, std::size_t from) {
        const std::size_t end = text_.find(close, from);
        if (end == std::string_view::npos) {
            broken_ = true;
            at_ = text_.size();
            return false;
        }
        at_ = end + close.size();
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    bool broken_ = false;
};

// EqualFolded tells words of another length apart by their length alone.
bool Opens(std::string_view word) {
    return EqualFolded(word, "begin"sv) || EqualFolded(word, "case"sv) || EqualFolded(word, "try"sv) ||
           EqualFolded(word, "asm"sv) || EqualFolded(word, "record"sv);
}

bool Forbidden(std::string_view word) {
    return EqualFolded(word, "goto"sv) || EqualFolded(word, "label"sv) || EqualFolded(word, "break"sv) ||
           EqualFolded(word, "continue"sv);
}

}  // namespace

bool IsMovableStatementText(std::string_view text) {
    PascalTokens tokens(text);
    std::string_view token;
    std::string_view last;
    int blocks = 0;
    int repeats = 0;
    while (tokens.Next(token)) {
        if (Forbidden(token)) return false;
        if (Opens(token)) ++blocks;
        if (EqualFolded(token, "end"sv) && --blocks < 0) return false;
        if (EqualFolded(token, "repeat"sv)) ++repeats;
        if (EqualFolded(token, "until"sv) && --repeats < 0) return false;
        last = token;
    }
    // No tokens at all leaves Last empty and passes. Example: "begin x := 1 end;" counts blocks 1
    // then 0 and ends on ";", so it passes; "x := 1" ends on "1" and is refused.
    return !tokens.Broken() && blocks == 0 && repeats == 0 && (last.empty() || last == ";"sv);
}

bool IsMovableConditionText(std::string_view text) {
    PascalTokens tokens(text);
    std::string_view token;
    int depth = 0;
    while (tokens.Next(token)) {
        // Depth is never negative here, so ++depth is at least one and the test only moves on to
        // the next token.
        if (token == "("sv && ++depth) continue;
        if (token == ")"sv && --depth < 0) return false;
        if (token == ";"sv) return false;
    }
    // The search runs on the raw text, so "//" inside a string refuses the condition too.
    return !tokens.Broken() && depth == 0 && text.find("//") == std::string_view::npos;
}

bool MovableTextGate::IsMovable(const ElementLines& lines, bool isCondition, bool isProcess) {
    if (isCondition) return IsMovableConditionText(Joined(lines));
    if (isProcess) {
        // Only the first line of a process counts; appending ";" in the reused buffer lets a bare
        // statement meet the last-token rule.
        const std::string_view statement = lines.Line(0);
        if (statement.empty()) return true;
        text_.assign(statement);
        text_ += ';';
        return IsMovableStatementText(text_);
    }
    return IsMovableStatementText(Joined(lines));
}

// A line end after the last line changes no token, so a single line is
// its own text.
std::string_view MovableTextGate::Joined(const ElementLines& lines) {
    if (lines.Count() == 1) return lines.Line(0);
    // Text_ is overwritten here, so a view returned earlier is no longer valid.
    text_.clear();
    for (int i = 0; i < lines.Count(); ++i) {
        text_ += lines.Line(i);
        text_ += '\n';
    }
    return text_;
}

}  // namespace vormel
