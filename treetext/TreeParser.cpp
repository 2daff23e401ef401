#include "treetext/TreeParser.h"

#include "common/FatalError.h"

namespace vormel {

namespace {

constexpr std::string_view kDoubleQuotes = "\"\"";

}  // namespace

TTreeParser::TTreeParser(const std::string& fileName)
    : scanner_(fileName), root_(std::make_unique<TDataObject>()) {}

void TTreeParser::Parse() {
    if (scanner_.Status() != 0) Fatal(ParseMessage::FileNotFound);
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
    lineCount_ = scanner_.Reader().Line();
}

void TTreeParser::ParseBodyHead() {
    ParseType();
    ParseAttributes();
}

void TTreeParser::ParseType() {
    if (!ReadClauseKeyword(TScanner::kwType)) return;
    Require('=', ParseMessage::EqualExpected);
    RequireString();
    Current().SetType(token_.text.View());
}

void TTreeParser::ParseAttributes() {
    if (!ReadClauseKeyword(TScanner::kwAttributes)) return;
    Require('=', ParseMessage::EqualExpected);
    Require('(', ParseMessage::OpenParenExpected);
    while (ParseAttribute()) {
    }
    Require(')', ParseMessage::CloseParenExpected);
}

bool TTreeParser::ParseAttribute() {
    // Keywords are identifiers here: attributes may be named type, object
    // or attributes.
    if (!scanner_.ReadIdentifier(token_)) return false;
    const BoundedText<TToken::kMaxTextLength> name = token_.text;
    Require('=', ParseMessage::EqualExpected);
    RequireString();
    Current().AddAttribute(name.View(), token_.text.View());
    return true;
}

bool TTreeParser::ParseObjectStart() {
    if (!ReadClauseKeyword(TScanner::kwObject)) return false;
    Require('=', ParseMessage::EqualExpected);
    Require('(', ParseMessage::OpenParenExpected);
    open_.push_back(std::make_unique<TDataObject>());
    return true;
}

void TTreeParser::FinishObject() {
    std::unique_ptr<TDataObject> finished = std::move(open_.back());
    open_.pop_back();
    Current().AddChild(std::move(finished));
    Require(')', ParseMessage::CloseParenExpected);
}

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
    throw FatalError(kFatalExitCode, scanner_.FileName() + "(" + std::to_string(token_.line) + "," +
                                         std::to_string(token_.column) + "): Fatal: " +
                                         std::string(ParseMessageText(message)));
}

}  // namespace vormel
