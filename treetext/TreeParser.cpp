#include "treetext/TreeParser.h"

#include <type_traits>
#include <utility>

#include "common/FatalError.h"
#include "common/RunTimeError.h"
#include "treetext/fast/CanonicalTreeReader.h"
#include "treetext/fast/QuickTreeReader.h"
#include "treetext/fast/ReadInTwo.h"

// The grammar of object tree text. Names in capitals are keywords (ASCII
// letter case ignored), quoted items punctuation, STRING a double-quoted
// string and NAME an identifier (a keyword serves as one here):
//
//   file       -> body EOF
//   body       -> [typeclause] [attrclause] {objclause}
//   typeclause -> TYPE '=' STRING
//   attrclause -> ATTRIBUTES '=' '(' {attribute} ')'
//   attribute  -> NAME '=' STRING
//   objclause  -> OBJECT '=' '(' body ')'
//
// Blanks and comments may stand between any two tokens. For example:
//
//   type = "Page"
//   attributes = (
//     Name = "Main"
//   )
//   object = (
//     type = "Entry"
//   )
//
// Object clauses nest without recursion: Parse loops over the clause
// starts and ends, keeping the open objects on a stack.

namespace vormel {

namespace {

constexpr std::string_view kDoubleQuotes = "\"\"";
// How far after the middle of a large text a second reader's start is
// looked for.
constexpr std::size_t kRestSearchSize = std::size_t{64} << 10;

}  // namespace

TTreeParser::TTreeParser(const std::string& fileName, std::size_t windowSize)
    : scanner_(fileName, InputStream::OpenFile(fileName, windowSize)), root_(std::make_unique<TDataObject>()) {}

TTreeParser::TTreeParser(std::string fileName, InputBytes source)
    : source_(std::move(source)),
      scanner_(std::move(fileName), source_.bytes, source_.status),
      root_(std::make_unique<TDataObject>()) {}

/* file -> body EOF ; body -> [typeclause] [attrclause] {objclause} */
void TTreeParser::Parse() {
    if (scanner_.Status() != 0) Fatal(ParseMessage::FileNotFound);
    if (ReadFastWith<CanonicalTreeReader>(ReadWay::WriterForm) ||
        ReadFastWith<QuickTreeReader>(ReadWay::Quick))
        return;
    ParseBodyHead();
    for (;;) {
        if (ParseObjectStart()) {
            ParseBodyHead();
        } else if (!open_.empty()) {
            FinishObject();
        } else {
            break;  // the root's body has ended
        }
    }
    if (!AtEnd()) Fatal(ParseMessage::EndOfFileExpected);
    if (scanner_.Input().ReadFailed()) Fatal(ParseMessage::FileNotFound);
    lineCount_ = scanner_.Reader().Line();
}

template <class Reader>
bool TTreeParser::ReadFastWith(ReadWay way) {
    static_assert(FastTreeReader<Reader>);
    Reader reader(scanner_.Input(), *root_);
    reader.KeepSpareRoom(pendingAttributes_.SpareRoom());
    // A read that failed on the way is left to the scanner to report.
    if (ReadFast(reader) == ReadStatus::Read && !scanner_.Input().ReadFailed()) {
        way_ = way;
        lineCount_ = reader.LineCount();
        if constexpr (std::is_same_v<Reader, CanonicalTreeReader>) {
            bodyBegin_ = reader.BodyBegin();
            bodyEnd_ = reader.BodyEnd();
        }
        return true;
    }
    root_ = std::make_unique<TDataObject>();
    readInTwo_ = false;
    scanner_.Input().Rewind();
    return false;
}

template <class Reader>
ReadStatus TTreeParser::ReadFast(Reader& reader) {
    const std::optional<std::uint64_t> restStart = RestStart<Reader>();
    if (!restStart) return reader.Read();
    return ReadInTwo(scanner_.Input(), reader, *restStart, readInTwo_);
}

template <class Reader>
std::optional<std::uint64_t> TTreeParser::RestStart() {
    if (forcedRestStart_) return forcedRestStart_;
    const InputStream& input = scanner_.Input();
    if (input.Size() < kReadInTwoSize) return std::nullopt;
    InputStream middle = input.Part(input.Size() / 2);
    middle.Fill(kRestSearchSize);
    const std::size_t found = Reader::FindRestStart(middle.Unread());
    if (found == std::string_view::npos) return std::nullopt;
    return middle.Offset() + found;
}

void TTreeParser::WriteTreeTo(TObjectTreeWriter& writer, WrittenChildren* progress) const {
    if (way_ == ReadWay::WriterForm) {
        writer.CopyTree(scanner_.Input(), bodyBegin_, bodyEnd_);
    } else {
        writer.WriteTree(root_.get(), progress);
    }
}

/* [typeclause] [attrclause], the head of a body */
void TTreeParser::ParseBodyHead() {
    ParseType();
    ParseAttributes();
}

/* typeclause -> TYPE '=' STRING */
void TTreeParser::ParseType() {
    if (!ReadClauseKeyword(TScanner::kwType)) return;
    Require('=', ParseMessage::EqualExpected);
    RequireString();
    Current().SetType(token_.text.View());
}

/* attrclause -> ATTRIBUTES '=' '(' {attribute} ')' */
void TTreeParser::ParseAttributes() {
    if (!ReadClauseKeyword(TScanner::kwAttributes)) return;
    Require('=', ParseMessage::EqualExpected);
    Require('(', ParseMessage::OpenParenExpected);
    while (ParseAttribute()) {
    }
    Current().AddAttributes(pendingAttributes_);
    pendingAttributes_.Clear();
    Require(')', ParseMessage::CloseParenExpected);
}

/* attribute -> NAME '=' STRING */
bool TTreeParser::ParseAttribute() {
    // Keywords are identifiers here: attributes may be named type, object
    // or attributes.
    if (!scanner_.ReadIdentifier(token_)) return false;
    const BoundedText<TToken::kMaxTextLength> name = token_.text;
    Require('=', ParseMessage::EqualExpected);
    RequireString();
    // A list beyond its limit fails at the attribute that AddAttribute
    // would have failed at.
    if (Current().AttributeCount() + pendingAttributes_.Count() >= kMaxCollectionSize) {
        throw RunTimeError(RunTimeError::kCollectionOverflow);
    }
    pendingAttributes_.Add(name.View(), token_.text.View());
    return true;
}

/* objclause -> OBJECT '=' '(' ... */
bool TTreeParser::ParseObjectStart() {
    if (!ReadClauseKeyword(TScanner::kwObject)) return false;
    Require('=', ParseMessage::EqualExpected);
    Require('(', ParseMessage::OpenParenExpected);
    open_.push_back(std::make_unique<TDataObject>());
    return true;
}

/* objclause -> ... body ')' */
void TTreeParser::FinishObject() {
    std::unique_ptr<TDataObject> finished = std::move(open_.back());
    open_.pop_back();
    Current().AddChild(std::move(finished));
    Require(')', ParseMessage::CloseParenExpected);
}

/* EOF: no token left, and the input read to its end */
bool TTreeParser::AtEnd() {
    token_.kind = TokenKind::Any;
    if (scanner_.GetToken(token_)) return false;
    // A character that starts no token leaves the input unfinished.
    return scanner_.Reader().Status() != 0;
}

bool TTreeParser::ReadClauseKeyword(std::int32_t keyword) {
    if (!scanner_.ReadKeyword(token_)) return false;
    if (token_.intValue == keyword) return true;
    scanner_.PushBackToken(token_);
    return false;
}

void TTreeParser::Require(char expected, ParseMessage message) {
    if (!scanner_.ReadPunct(token_) || TScanner::PunctuationChar(token_.intValue) != expected) Fatal(message);
}

void TTreeParser::RequireString() {
    if (!scanner_.ReadString(token_, kDoubleQuotes)) Fatal(ParseMessage::StringExpected);
}

void TTreeParser::Fatal(ParseMessage message) const {
    // A file whose reading failed on the way is reported as one that
    // cannot be read at all, whatever its partial text looked like.
    const bool unreadable = scanner_.Input().ReadFailed();
    const std::uint32_t line = unreadable ? 0 : token_.line;
    const std::uint32_t column = unreadable ? 0 : token_.column;
    throw FatalError(kFatalExitCode, scanner_.FileName() + "(" + std::to_string(line) + "," + std::to_string(column) +
                                         "): Fatal: " +
                                         std::string(ParseMessageText(unreadable ? ParseMessage::FileNotFound : message)));
}

}  // namespace vormel
