#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "common/ByteWords.h"
#include "common/InputStream.h"

namespace vormel {

// A set of characters that TTextReader::TakeRun takes in one go. CR and LF
// may belong to it; the run counts the lines they end.
class RunChars {
public:
    using Table = std::array<bool, 256>;

    constexpr explicit RunChars(Table members) {
        for (std::size_t code = 0; code < kinds_.size(); ++code) {
            if (members[code]) kinds_[code] = code == '\r' || code == '\n' ? CharKind::LineEnd : CharKind::Plain;
        }
    }

    constexpr bool Contains(char c) const { return KindOf(c) != CharKind::None; }
    // A member that is no line end.
    constexpr bool ContainsPlain(char c) const { return KindOf(c) == CharKind::Plain; }
    // The first byte in [Next, End) that is no member or a line end.
    constexpr const char* SkipPlain(const char* next, const char* end) const {
        while (next < end && ContainsPlain(*next)) ++next;
        return next;
    }

private:
    enum class CharKind : std::uint8_t { None, Plain, LineEnd };

    constexpr CharKind KindOf(char c) const { return kinds_[static_cast<unsigned char>(c)]; }

    std::array<CharKind, 256> kinds_{};
};

// The first byte in [Next, End) that is no blank (code 32).
inline const char* SkipSpaces(const char* next, const char* end) {
    constexpr std::uint64_t kSpaces = 0x2020202020202020;
    while (end - next >= 8) {
        if (const std::uint64_t others = Load64(next) ^ kSpaces; others != 0) {
            // The first byte in memory that differs from a blank.
            const int bit = std::endian::native == std::endian::little ? std::countr_zero(others)
                                                                       : std::countl_zero(others);
            return next + bit / 8;
        }
        next += 8;
    }
    while (next < end && *next == ' ') ++next;
    return next;
}

// The character source of the object tree text reader: takes the bytes of
// the input one by one, counts lines and columns, and takes back up to 32
// characters.
//
// CR LF, LF CR, a lone CR and a lone LF each end one line. The column counts
// every character taken from the input, line ends included: the first
// character of a line after a lone CR or LF has column 1, the first one
// after a CR LF or LF CR pair column 2 (the pair's second character is
// column 1). Characters taken from the push-back stack count nothing, so
// Line and Column always describe the furthest character taken from the
// input. Every way of taking bytes counts them: the input is never reached
// around the counting.
class TTextReader {
public:
    static constexpr int kPushBackLimit = 32;
    static constexpr int kPushBackOverflow = -20;

    // Reads Bytes, which must outlive the reader. A non-zero Status (the
    // input could not be had) makes the reader deliver code 0 at once.
    explicit TTextReader(std::string_view bytes, int status = 0) : input_(bytes, status) {}
    // Reads Input from where it stands.
    explicit TTextReader(InputStream input) : input_(std::move(input)) {}

    // The input itself, for a reader that looks at it before this one
    // takes anything.
    InputStream& Input() { return input_; }
    const InputStream& Input() const { return input_; }

    // 0 while all is well; non-zero from the end of the input on, or after
    // a push-back overflow, or from the start when the input was missing.
    int Status() const { return input_.Status(); }

    // The last character pushed back, or the next one of the input. Once the
    // status is non-zero the input delivers only code 0 and nothing is
    // counted any more; characters already pushed back still come.
    char GetChar() {
        char c;
        NextChar(c);
        return c;
    }

    // GetChar, answering whether the status is still 0 afterwards.
    bool NextChar(char& c) {
        if (pushCount_ > 0) {
            c = pushBuf_[--pushCount_];
            return Status() == 0;
        }
        c = input_.ReadByte();
        // A failed input delivers only code 0, so any other byte is good.
        if (c == 0 && Status() != 0) return false;
        ++column_;
        if (c == '\r' || c == '\n') CountLineEnd(c);
        return true;
    }

    // The bytes of the input that come next, for looking at in place;
    // nothing is taken. Empty while characters are pushed back (they come
    // first), at the end of the input and once the status is non-zero.
    std::string_view Ahead() const { return pushCount_ > 0 ? std::string_view() : input_.Unread(); }

    // Takes the characters of Chars that begin Ahead and counts them: GetChar
    // for each of them, only faster. It takes nothing while characters are
    // pushed back, so its caller goes on with GetChar.
    std::string_view TakeRun(const RunChars& chars) {
        const std::string_view ahead = Ahead();
        const char* const begin = ahead.data();
        const char* const end = begin + ahead.size();
        const char* counted = begin;  // the columns before it are counted
        const char* next = chars.SkipPlain(begin, end);
        while (next < end && chars.Contains(*next)) {
            // A line end: the columns up to it count first.
            column_ += static_cast<std::uint32_t>(next - counted) + 1;
            CountLineEnd(*next);
            counted = ++next;
            next = chars.SkipPlain(next, end);
        }
        column_ += static_cast<std::uint32_t>(next - counted);
        const auto length = static_cast<std::size_t>(next - begin);
        input_.Skip(length);
        return {begin, length};
    }

    // Takes the first Count bytes of Ahead, none of them a line end.
    void TakePlain(std::size_t count) {
        input_.Skip(count);
        column_ += static_cast<std::uint32_t>(count);
    }

    // Takes the blanks (code 32) that begin Ahead, eight at a time where
    // lines are indented.
    void TakeSpaces() {
        const std::string_view ahead = Ahead();
        if (ahead.empty() || ahead[0] != ' ') return;
        const char* const begin = ahead.data();
        TakePlain(static_cast<std::size_t>(SkipSpaces(begin, begin + ahead.size()) - begin));
    }

    // Takes a CR LF pair that begins Ahead, the common line end, in one step:
    // unless the CR completes a pair begun by a lone LF, the pair ends one
    // line and its LF is column 1 of the next.
    bool TakeCrLf() {
        const std::string_view ahead = Ahead();
        if (ahead.size() < 2 || ahead[0] != '\r' || ahead[1] != '\n') return false;
        if (column_ == 0 && unpairedLineEnd_ == '\n') return false;
        input_.Skip(2);
        ++line_;
        column_ = 1;
        unpairedLineEnd_ = 0;
        return true;
    }

    // Any character may be pushed; they come back last in, first out. The
    // 33rd is lost and sets the status to kPushBackOverflow.
    void UngetChar(char c) {
        if (pushCount_ >= kPushBackLimit) {
            input_.Fail(kPushBackOverflow);
            return;
        }
        pushBuf_[pushCount_++] = c;
    }

    std::uint32_t Line() const { return line_; }
    std::uint32_t Column() const { return column_; }

private:
    // C is CR or LF, already counted as a column.
    void CountLineEnd(char c) {
        const char partner = c == '\r' ? '\n' : '\r';
        if (column_ == 1 && unpairedLineEnd_ == partner) {
            unpairedLineEnd_ = 0;  // the pair is complete; its second half ends no line
            return;
        }
        column_ = 0;
        ++line_;
        unpairedLineEnd_ = c;
    }

    InputStream input_;
    int pushCount_ = 0;
    char pushBuf_[kPushBackLimit] = {};
    // The CR or LF that ended the latest line on its own; code 0 at the
    // start and once its partner has completed the pair. Only the very next
    // character, which has column 1, can complete it.
    char unpairedLineEnd_ = 0;
    std::uint32_t line_ = 1;
    std::uint32_t column_ = 0;
};

}  // namespace vormel
