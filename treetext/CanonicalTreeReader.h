#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/InputStream.h"
#include "treetext/InputWindow.h"
#include "treetext/OpenObjects.h"
#include "tree/AttributeBatch.h"
#include "tree/DataObject.h"

namespace vormel {

// Reads object tree text that stands exactly as TObjectTreeWriter writes it:
// its frame, CR LF line ends, the writer's indentation and spacing, every
// value as the writer quotes it. Most files come from that writer, and such a
// file is read here line by line without tokens, in one pass.
//
// The answer is True only when the whole input is in that form; its tree
// then is exactly the one the general reader builds, and the writer would
// write the input again byte for byte. Anything else (another spelling, a
// comment, an error, a text the tree would cut, a list beyond its limit, an
// escaped line end that counts as a line) gives False at once, and the
// general reader must read the input from its start.
class CanonicalTreeReader {
public:
    // Builds the tree under Root, which must be empty.
    CanonicalTreeReader(InputStream& input, TDataObject& root);

    bool Read();

    // Once Read has answered True: 1 plus the number of line ends, and where
    // the root's body lies in the input.
    std::uint32_t LineCount() const { return lineCount_; }
    std::uint64_t BodyBegin() const { return bodyBegin_; }
    std::uint64_t BodyEnd() const { return bodyEnd_; }

private:
    // Most texts taken are a few bytes long: they are compared inline.
    bool TakeText(std::string_view text) {
        if (static_cast<std::size_t>(window_.end - window_.next) < text.size()) return false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (window_.next[i] != text[i]) return false;
        }
        window_.next += text.size();
        return true;
    }
    bool TakeLineEnd() {
        if (!TakeText("\r\n")) return false;
        ++lineEnds_;
        return true;
    }
    bool TakeIndentedText(int depth, std::string_view text);

    bool ReadBodyHead(TDataObject& object, int depth);
    bool ReadTypeLine(TDataObject& object, int depth);
    bool ReadAttributes(TDataObject& object, int depth);
    // The name, " = ", the value and the line end of an attribute line.
    bool ReadAttributeLine();
    bool ReadName(std::string_view& name);
    // A quoted value into Value (a view of the input or of decoded_).
    bool ReadQuoted(std::string_view& value);
    bool ReadFrameText(std::string_view text);

    // The body of the root and of all objects below it, with the objects
    // being read on a stack.
    bool ReadObjects();
    bool StartsChild(int depth);
    bool EndsObject(int depth);

    InputWindow window_;
    TDataObject& root_;
    OpenObjects open_;
    AttributeBatch attributes_;
    std::string decoded_;
    std::uint32_t lineEnds_ = 0;
    std::uint32_t lineCount_ = 0;
    std::uint64_t bodyBegin_ = 0;
    std::uint64_t bodyEnd_ = 0;
};

}  // namespace vormel
