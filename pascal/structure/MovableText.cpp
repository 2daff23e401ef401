#include "pascal/structure/MovableText.h"

#include <string>

#include "common/TextUtils.h"

namespace vormel {

namespace {

using namespace std::string_view_literals;

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsWordChar(char c) { return IsLetter(c) || (c >= '0' && c <= '9'); }

// The tokens of a text that matter to the gate: words in small letters and
// single symbols; strings and comments are skipped whole.
class PascalTokens {
public:
    explicit PascalTokens(std::string_view text) : text_(text) {}

    // False at the end, or when a string or comment is not closed (then
    // Broken() is true).
    bool Next(std::string& token) {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++at_;
            } else if (c == '{') {
                if (!SkipPast("}", at_ + 1)) return false;
            } else if (c == '(' && Peek(1) == '*') {
                if (!SkipPast("*)", at_ + 2)) return false;
            } else if (c == '/' && Peek(1) == '/') {
                const std::size_t end = text_.find('\n', at_);
                at_ = end == std::string_view::npos ? text_.size() : end;
            } else if (c == '\'') {
                if (!SkipPast("'", at_ + 1)) return false;
                token.assign(1, '\'');
                return true;
            } else if (IsWordChar(c)) {
                const std::size_t start = at_;
                while (at_ < text_.size() && IsWordChar(text_[at_])) ++at_;
                token.assign(text_.substr(start, at_ - start));
                for (char& letter : token) letter = LowerChar(letter);
                return true;
            } else {
                token.assign(1, c);
                ++at_;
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

// The words are compared as views, so that words of another length are
// told apart by their length alone.
bool Opens(std::string_view word) {
    return word == "begin"sv || word == "case"sv || word == "try"sv || word == "asm"sv || word == "record"sv;
}

bool Forbidden(std::string_view word) {
    return word == "goto"sv || word == "label"sv || word == "break"sv || word == "continue"sv;
}

std::string JoinedLines(const ElementLines& lines) {
    std::string text;
    for (int i = 0; i < lines.Count(); ++i) {
        text += lines.Line(i);
        text += '\n';
    }
    return text;
}

}  // namespace

bool IsMovableStatementText(std::string_view text) {
    PascalTokens tokens(text);
    std::string token;
    std::string last;
    int blocks = 0;
    int repeats = 0;
    while (tokens.Next(token)) {
        if (Forbidden(token)) return false;
        if (Opens(token)) ++blocks;
        if (token == "end"sv && --blocks < 0) return false;
        if (token == "repeat"sv) ++repeats;
        if (token == "until"sv && --repeats < 0) return false;
        last.swap(token);
    }
    return !tokens.Broken() && blocks == 0 && repeats == 0 && (last.empty() || last == ";"sv);
}

bool IsMovableConditionText(std::string_view text) {
    PascalTokens tokens(text);
    std::string token;
    int depth = 0;
    while (tokens.Next(token)) {
        if (token == "(" && ++depth) continue;
        if (token == ")" && --depth < 0) return false;
        if (token == ";") return false;
    }
    return !tokens.Broken() && depth == 0 && text.find("//") == std::string_view::npos;
}

bool IsMovableElement(const ElementLines& lines, bool isCondition, bool isProcess) {
    if (isCondition) return IsMovableConditionText(JoinedLines(lines));
    if (isProcess) {
        const std::string_view statement = lines.Line(0);
        return statement.empty() || IsMovableStatementText(std::string(statement) + ";");
    }
    return IsMovableStatementText(JoinedLines(lines));
}

}  // namespace vormel
