#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "BufferedFileReader.h"

// A set of characters that TTextReader::TakeRun takes in one go. CR and LF
// never belong to it: line ends are counted one at a time.
class TRunChars {
public:
    using Table = std::array<bool, 256>;

    constexpr explicit TRunChars(Table members) : members_(members) {
        members_[static_cast<unsigned char>('\r')] = false;
        members_[static_cast<unsigned char>('\n')] = false;
    }

    constexpr bool Contains(char c) const { return members_[static_cast<unsigned char>(c)]; }

private:
    Table members_;
};

// The character source of the object tree text reader: reads a file byte by
// byte, counts lines and columns, and takes back up to 32 characters.
//
// CR LF, LF CR, a lone CR and a lone LF each end one line. The column counts
// every character taken from the file, line ends included: the first
// character of a line after a lone CR or LF has column 1, the first one
// after a CR LF or LF CR pair column 2 (the pair's second character is
// column 1). Characters taken from the push-back stack count nothing, so
// Line and Column always describe the furthest character taken from the file.
class TTextReader : public BufferedFileReader {
public:
    static constexpr std::size_t kBufferSize = 4096;
    static constexpr int kPushBackLimit = 32;
    static constexpr int kPushBackOverflow = -20;

    // Opens the file; when it cannot be opened the status is non-zero.
    explicit TTextReader(const std::string& fileName, std::size_t bufferSize = kBufferSize);

    // The last character pushed back, or the next one of the file. Once the
    // status is non-zero the file delivers only code 0 and nothing is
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
        c = ReadByte();
        // A failed stream delivers only code 0, so any other byte is good.
        if (c == 0 && Status() != 0) return false;
        ++column_;
        if (c == '\r' || c == '\n') CountLineEnd(c);
        return true;
    }

    // Takes the characters of Chars that come next straight from the buffer
    // and counts their columns: GetChar for each of them, only faster. It
    // stops early where the buffer ends, and takes nothing while characters
    // are pushed back, so its caller goes on with GetChar.
    std::string_view TakeRun(const TRunChars& chars) {
        if (pushCount_ > 0) return {};
        const std::string_view unread = Unread();
        std::size_t length = 0;
        while (length < unread.size() && chars.Contains(unread[length])) ++length;
        Skip(length);
        column_ += static_cast<std::uint32_t>(length);
        return unread.substr(0, length);
    }

    // Any character may be pushed; they come back last in, first out. The
    // 33rd is lost and sets the status to kPushBackOverflow.
    void UngetChar(char c) {
        if (pushCount_ >= kPushBackLimit) {
            Fail(kPushBackOverflow);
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

    int pushCount_ = 0;
    char pushBuf_[kPushBackLimit] = {};
    // The CR or LF that ended the latest line on its own; code 0 at the
    // start and once its partner has completed the pair. Only the very next
    // character, which has column 1, can complete it.
    char unpairedLineEnd_ = 0;
    std::uint32_t line_ = 1;
    std::uint32_t column_ = 0;
};
