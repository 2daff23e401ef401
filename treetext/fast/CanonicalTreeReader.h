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

// Reads object tree text that stands exactly as TObjectTreeWriter writes it:
// its frame, CR LF line ends, the writer's indentation and spacing, every
// value as the writer quotes it. Most files come from that writer, and such a
// file is read here line by line without tokens, in one pass.
//
// Reading answers Read only when the whole input is in that form; its tree
// then is exactly the one the general reader builds, and the writer would
// write the input again byte for byte. Anything else (another spelling, a
// comment, an error, a text the tree would cut, a list beyond its limit, an
// escaped line end that counts as a line) is Failed at once, and the
// general reader must read the input from its start.
//
// A FastTreeReader: a large text may be read in two at once (ReadInTwo): this reader up to a
// point, a reader of the rest from there.
class CanonicalTreeReader {
public:
    // Builds the tree under Root, which must be empty.
    CanonicalTreeReader(InputStream& input, TDataObject& root);
    // Reads the rest of a text from where Input stands (ReadRest).
    explicit CanonicalTreeReader(InputStream& input);

    // Reads the whole text, or up to the first point between two object
    // clauses at or after StopAt, where it stops.
    ReadStatus Read(std::uint64_t stopAt = kNoStop);
    // After Stopped: reads the rest of the text itself.
    ReadStatus ReadOn();
    // The rest of a text: from the empty line before an object clause up
    // to the end of the frame. It fails once Stop is requested.
    ReadStatus ReadRest(std::stop_token stop);
    // After Stopped, and Rest's ReadRest answered Read: takes over Rest's
    // tree and counts where Rest started where this reader stopped, and its
    // objects fit onto the ones open here; False, nothing changed,
    // otherwise. Numbers renumber Rest's names (OpenObjects::Join).
    bool Join(CanonicalTreeReader& rest, std::span<const NameId> numbers);
    // Where in Bytes, the text from some point on, a reader of the rest
    // of the text would best start; nowhere (npos) when it has no such
    // point.
    static std::size_t FindRestStart(std::string_view bytes);
    // The spare room of every object's attributes (AttributeBatch::KeepSpareRoom).
    void KeepSpareRoom(std::size_t records) { attributes_.KeepSpareRoom(records); }
    std::size_t SpareRoom() const { return attributes_.SpareRoom(); }

    // Once Read has answered Read: 1 plus the number of line ends, and where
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

    // The object clauses of the root's body and all below them, with the
    // objects being read on a stack, then the end of the frame.
    ReadStatus ReadToEnd();
    ReadStatus ReadObjects();
    bool StartsChild(int depth);

    InputWindow window_;
    TDataObject* root_ = nullptr;  // none for the rest of a text
    OpenObjects open_;
    std::uint64_t stopAt_ = kNoStop;
    std::uint64_t stoppedAt_ = 0;  // where Read stopped; where ReadRest started
    std::stop_token stop_;
    AttributeBatch attributes_;
    std::string decoded_;
    std::uint32_t lineEnds_ = 0;
    std::uint32_t lineCount_ = 0;
    std::uint64_t bodyBegin_ = 0;
    std::uint64_t bodyEnd_ = 0;
};

}  // namespace vormel
