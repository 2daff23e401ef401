#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/InputBytes.h"
#include "tree/AttributeBatch.h"
#include "tree/DataObject.h"
#include "treetext/ObjectTreeWriter.h"
#include "treetext/ParseMessages.h"
#include "treetext/Scanner.h"
#include "treetext/Token.h"
#include "treetext/fast/ReadStatus.h"

namespace vormel {

// Reads one object tree text file into a tree of data objects and owns that
// tree. The first error ends the parse with a FatalError (exit code 254)
// whose line names the file, the position of the last token read and the
// message: "PROG.VRL(12,9): Fatal: string constant expected".
//
// Object clauses may nest to any depth: the objects whose bodies are being
// read wait on an explicit stack, and each is attached to its parent only
// once its whole body has been read.
//
// A file read from its name is read a window at a time. Text that stands
// exactly as TObjectTreeWriter writes it is read by CanonicalTreeReader in
// one quick pass, and written again as a copy; any other sound text by
// QuickTreeReader, and only text that neither reads is read by the scanner
// from the start: it alone tells where and why a text is wrong. A fast
// reader reads a large text with a second one at once, from the middle on
// (ReadInTwo).
class TTreeParser {
public:
    static constexpr int kFatalExitCode = 254;
    // Texts of at least this many bytes are read in two at once.
    static constexpr std::uint64_t kReadInTwoSize = std::uint64_t{4} << 20;

    // Reads the file a window of WindowSize bytes at a time; one that
    // cannot be read is reported by Parse.
    explicit TTreeParser(const std::string& fileName, std::size_t windowSize = InputStream::kWindowSize);
    // Parses Source; FileName names it in fatal lines.
    TTreeParser(std::string fileName, InputBytes source);
    TTreeParser(const TTreeParser&) = delete;
    TTreeParser& operator=(const TTreeParser&) = delete;

    // Every object read keeps room for Records more attributes beyond its
    // own: a caller that adds a few to most objects once the tree is read
    // spares their lists a move each (AttributeBatch::KeepSpareRoom).
    void KeepSpareRoom(std::size_t records) { pendingAttributes_.KeepSpareRoom(records); }

    // Reads the whole source into the tree under Root, or throws FatalError.
    void Parse();
    // Makes Parse read the source in two at once whatever its size, the
    // rest from RestStart on: a test of reading in two at every offset.
    void ReadInTwoFrom(std::uint64_t restStart) { forcedRestStart_ = restStart; }

    // The root data object: empty before Parse, the whole tree after it.
    TDataObject* Root() const { return root_.get(); }
    // Hands the tree over, to be released once nothing reads it any more;
    // Root is null from then on.
    std::unique_ptr<TDataObject> TakeTree() { return std::move(root_); }
    // 1 plus the number of line ends in the source, once Parse has returned;
    // 0 before.
    std::uint32_t LineCount() const { return lineCount_; }

    // Writes the tree that Parse has read: a copy of the source's body
    // when the source stands as Writer writes it, else from the tree, when
    // Progress learns of every child of the root written.
    void WriteTreeTo(TObjectTreeWriter& writer, WrittenChildren* progress = nullptr) const;
    // Which reader read the tree: Parse tries them in this order.
    enum class ReadWay : std::uint8_t { WriterForm, Quick, General };
    ReadWay Way() const { return way_; }
    // True when the tree is that of two readers at once, joined.
    bool ReadByTwoReaders() const { return readInTwo_; }

private:
    // The quick pass of a fast reader (treetext/fast/): true when it took
    // the whole source, then read the Way it names; false (with the source
    // back at its start and an empty root) for any text it does not take.
    template <class Reader>
    bool ReadFastWith(ReadWay way);
    // Reads the source with Reader, in two at once where it is large.
    template <class Reader>
    ReadStatus ReadFast(Reader& reader);
    // Where a second reader of kind Reader would start, if anywhere.
    template <class Reader>
    std::optional<std::uint64_t> RestStart();
    // The object whose body is being read.
    TDataObject& Current() const { return open_.empty() ? *root_ : *open_.back(); }

    // The type clause and the attributes clause, each optional, of the
    // current object's body; its object clauses are read by Parse.
    void ParseBodyHead();
    void ParseType();
    void ParseAttributes();
    bool ParseAttribute();
    // "object", "=" and "(": opens a new current object.
    bool ParseObjectStart();
    // The end of an object clause: attaches the finished current object to
    // its parent; ")" must follow.
    void FinishObject();
    // True when no token is left and the input has been read to its end.
    bool AtEnd();

    // Reads keyword Keyword; any other keyword or identifier is pushed back.
    bool ReadClauseKeyword(std::int32_t keyword);
    // The punctuation character Expected must come next, else Fatal(Message).
    void Require(char expected, ParseMessage message);
    // A double-quoted string must come next, else Fatal(ParseMessage::StringExpected).
    void RequireString();
    [[noreturn]] void Fatal(ParseMessage message) const;

    InputBytes source_;  // the scanner reads it in place
    TScanner scanner_;
    std::unique_ptr<TDataObject> root_;
    // The objects opened by object clauses and not yet finished, innermost
    // last.
    std::vector<std::unique_ptr<TDataObject>> open_;
    // Every token is read into this record; its position is the one that
    // fatal lines show.
    TToken token_;
    // The pairs of the attributes clause being read: the object takes them
    // all at once, with room for exactly them.
    AttributeBatch pendingAttributes_;
    std::uint32_t lineCount_ = 0;
    ReadWay way_ = ReadWay::General;
    // Where the root's body lies in a source in the writer's form.
    std::uint64_t bodyBegin_ = 0;
    std::uint64_t bodyEnd_ = 0;
    std::optional<std::uint64_t> forcedRestStart_;
    bool readInTwo_ = false;
};

}  // namespace vormel
