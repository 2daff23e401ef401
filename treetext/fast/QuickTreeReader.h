#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "common/InputStream.h"
#include "tree/AttributeBatch.h"
#include "tree/DataObject.h"
#include "treetext/fast/InputWindow.h"
#include "treetext/fast/OpenObjects.h"
#include "treetext/fast/ReadStatus.h"

namespace vormel {

// Reads sound object tree text in the spellings people and other programs
// use: any blanks and line ends, comments of every kind, keywords in any
// letter case, strings without escapes. It knows no token stack and no
// positions; the line count is that of the whole input, worked out from its
// line ends as they pass.
//
// Reading answers Read only when the whole input has been read this way; its
// tree and line count are then exactly the general reader's. Anything else
// (an error of any kind, an escape or a doubled quote, a text the tree would
// cut, a list beyond its limit, a comment left open) is Failed at once,
// and the general reader must read the input from its start: it alone tells
// where and why a text is wrong.
//
// A FastTreeReader: a large text may be read in two at once (ReadInTwo): this reader up to a
// point, a reader of the rest from there.
class QuickTreeReader {
public:
    // Builds the tree under Root, which must be empty.
    QuickTreeReader(InputStream& input, TDataObject& root);
    // Reads the rest of a text from where Input stands (ReadRest).
    explicit QuickTreeReader(InputStream& input);

    // Reads the whole text, or up to the first token at or after StopAt
    // that may start or end an object clause, where it stops.
    ReadStatus Read(std::uint64_t stopAt = kNoStop);
    // After Stopped: reads the rest of the text itself.
    ReadStatus ReadOn();
    // The rest of a text: from a point between two tokens, where an object
    // clause starts or ends next, to the end of the input. It fails once
    // Stop is requested.
    ReadStatus ReadRest(std::stop_token stop);
    // After Stopped, and Rest's ReadRest answered Read: takes over Rest's
    // tree and line ends when the first token Rest read is the one this
    // reader stopped at, and its objects fit onto the ones open here;
    // False, nothing changed, otherwise. Numbers renumber Rest's names
    // (OpenObjects::Join).
    bool Join(QuickTreeReader& rest, std::span<const NameId> numbers);
    // Where in Bytes, the text from some point on, a reader of the rest
    // of the text would best start: a line that begins with an object
    // clause. Nowhere (npos) when there is none.
    static std::size_t FindRestStart(std::string_view bytes);
    // The spare room of every object's attributes (AttributeBatch::KeepSpareRoom).
    void KeepSpareRoom(std::size_t records) { attributes_.KeepSpareRoom(records); }
    std::size_t SpareRoom() const { return attributes_.SpareRoom(); }

    // Once Read has answered Read: 1 plus the number of line ends.
    std::uint32_t LineCount() const { return lineEnds_ + 1; }

private:
    enum class Kind : std::uint8_t { Identifier, String, Punctuation, End, Unknown };
    struct Token {
        Kind kind = Kind::Unknown;
        char punctuation = 0;
        // An identifier, a string's content or the punctuation character;
        // good until the next Advance.
        std::string_view text;
    };

    // Reads the token after the current one into current_.
    void Advance();
    // Skips blanks and comments; False at a comment left open or a '/' or
    // '<' that starts none.
    bool SkipSpace();
    bool SkipBlockComment();
    void SkipLineComment();
    void ReadIdentifier();
    void ReadString();
    // Counts the line ends among Bytes, which follow the bytes counted before.
    void CountLineEnds(std::string_view bytes);
    // The same for one CR or LF.
    void CountLineEnd(char c) {
        if (unpairedLineEnd_ != 0 && unpairedLineEnd_ != c) {
            unpairedLineEnd_ = 0;  // CR LF or LF CR: one line end
        } else {
            ++lineEnds_;
            unpairedLineEnd_ = c;
        }
    }
    // After an attribute's name: "=" and a string without escapes or line
    // ends, with blanks that end no line around "=", all in view, taken
    // at once; False (and nothing taken) for anything else.
    bool TakeValueInPlace(std::string_view& value);
    // After an attribute: blanks and line ends, then the next name, all in
    // view, taken at once into current_; False where Advance must read on
    // (a comment, another token, the window's end), with the blanks taken.
    bool TakeNameInPlace();

    bool IsKeyword(std::string_view keyword) const;
    bool TakePunctuation(char expected);
    bool ReadBodyHead(TDataObject& object);
    bool ReadAttributes(TDataObject& object);
    // The object clauses of the root's body and all below them, with the
    // objects being read on a stack, then the end of the input.
    ReadStatus ReadToEnd();
    ReadStatus ReadObjects();
    // True at the first token Read was asked to stop at.
    bool StopsHere();
    // The offset of the current token when it is an identifier or
    // punctuation; kNoStop otherwise.
    std::uint64_t CurrentOffset() const;

    InputWindow window_;
    TDataObject* root_ = nullptr;  // none for the rest of a text
    Token current_;
    OpenObjects open_;
    std::uint64_t stopAt_ = kNoStop;
    // Where Read stopped; where ReadRest's first token is.
    std::uint64_t stoppedAt_ = 0;
    // ReadRest's line ends before its first token.
    std::uint32_t lineEndsBeforeStart_ = 0;
    std::stop_token stop_;
    AttributeBatch attributes_;
    std::uint32_t lineEnds_ = 0;
    // The CR or LF just counted as the end of a line, which its partner
    // right after it would complete into one line end; code 0 otherwise.
    char unpairedLineEnd_ = 0;
};

}  // namespace vormel
