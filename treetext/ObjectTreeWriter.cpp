#include "treetext/ObjectTreeWriter.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/ByteCopy.h"
#include "common/PackedString.h"

namespace vormel {

namespace {

// The bytes that a quoted value writes with a backslash before them, as
// WriteQuoted does between double quotes.
constexpr std::array<bool, 256> kEscaped = [] {
    std::array<bool, 256> escaped{};
    for (std::size_t c = 0; c < 32; ++c) escaped[c] = true;
    escaped['"'] = true;
    escaped['\\'] = true;
    return escaped;
}();

// One line of output, made in the output buffer itself: most of the text
// is short lines, and a write per piece would cost more than the bytes.
// Every text in a tree holds at most 255 bytes, so the longest line is an
// attribute line at the deepest indentation with every byte of its value
// escaped.
class Line {
public:
    static constexpr std::size_t kMaxText = PackedString::kMaxLength;
    static constexpr std::size_t kCapacity = kMaxText + 2 + kMaxText + 3 + 2 * kMaxText + 2 + 2;

    explicit Line(TCodeGenerator& out) : out_(out), begin_(out.ReserveText(kCapacity)), end_(begin_) {}

    void Add(std::string_view text) {
        CopyBytes(end_, text.data(), text.size());
        end_ += text.size();
    }
    // Text between double quotes, with a backslash before every byte that
    // needs one.
    void AddQuoted(std::string_view text) {
        *end_++ = '"';
        AddEscaped(text);
        *end_++ = '"';
    }
    void AddEscaped(std::string_view text) {
        for (const char c : text) {
            if (kEscaped[static_cast<std::uint8_t>(c)]) *end_++ = '\\';
            *end_++ = c;
        }
    }
    // Ends the line and writes it.
    void End() {
        *end_++ = '\r';
        *end_++ = '\n';
        out_.CommitText(static_cast<std::size_t>(end_ - begin_));
    }

private:
    TCodeGenerator& out_;
    char* const begin_;
    char* end_;
};

}  // namespace

TObjectTreeWriter::TObjectTreeWriter(const std::string& fileName)
    : TCodeGenerator(fileName, false) {
    Start();
}

TObjectTreeWriter::TObjectTreeWriter(std::string* memory) : TCodeGenerator(memory, false) { Start(); }

TObjectTreeWriter::~TObjectTreeWriter() { Finish(); }

void TObjectTreeWriter::WriteTree(const TDataObject* root, WrittenChildren* progress) {
    WriteEmptyLine();
    if (root == nullptr) {
        WriteComment("Data object is not assigned.");
    } else {
        WriteObject(*root, progress);
    }
    WriteEmptyLine();
}

void TObjectTreeWriter::CopyTree(const InputStream& input, std::uint64_t bodyBegin, std::uint64_t bodyEnd) {
    WriteEmptyLine();
    WriteCopy(input, bodyBegin, bodyEnd);
    WriteEmptyLine();
}

const TreeTextFrame& TObjectTreeWriter::Frame() {
    static const TreeTextFrame frame = [] {
        // The frame is what surrounds the one line of a tree with a type
        // alone.
        constexpr std::string_view kMark = "type = \"Mark\"\r\n";
        std::string text;
        {
            TDataObject root;
            root.SetType("Mark");
            TObjectTreeWriter writer(&text);
            writer.WriteTree(&root);
        }
        const std::size_t at = text.find(kMark);
        return TreeTextFrame{text.substr(0, at), text.substr(at + kMark.size())};
    }();
    return frame;
}

void TObjectTreeWriter::WriteObject(const TDataObject& root, WrittenChildren* progress) {
    // Depth-first with an explicit stack, so that any depth can be written.
    struct Level {
        const TDataObject* object;
        int depth;
        int nextChild;
    };
    std::vector<Level> stack{{&root, 0, 0}};
    WriteBodyHead(root, 0);
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.nextChild < level.object->ChildCount()) {
            const TDataObject* child = level.object->Child(level.nextChild++);
            const int childDepth = level.depth + 1;
            WriteObjectOpening(childDepth);
            WriteBodyHead(*child, childDepth);
            stack.push_back({child, childDepth, 0});
        } else {
            const int depth = level.depth;
            stack.pop_back();
            if (stack.empty()) break;
            WriteObjectClosing(depth);
            if (progress != nullptr && stack.size() == 1) progress->Written(stack.back().nextChild);
        }
    }
}

void TObjectTreeWriter::WriteBodyHead(const TDataObject& object, int depth) {
    WriteTypeLine(object.TypeView(), depth);
    if (object.AttributeCount() == 0) return;
    WriteAttributesOpening(depth);
    const TAttributeList& attributes = object.Attributes();
    for (const AttributeRecord& attribute : attributes.Records()) {
        Line line(*this);
        line.Add(heads_.Head(attribute.name, depth));
        line.AddEscaped(attributes.ValueOf(attribute));
        line.Add("\"");
        line.End();
    }
    WriteAttributesClosing(depth);
}

void TObjectTreeWriter::WriteObjectOpening(int depth) {
    WriteEmptyLine();
    Line line(*this);
    line.Add(Indentation(depth - 1));
    line.Add("object = (");
    line.End();
}

void TObjectTreeWriter::WriteObjectClosing(int depth) {
    Line line(*this);
    line.Add(Indentation(depth - 1));
    line.Add(")");
    line.End();
}

void TObjectTreeWriter::WriteTypeLine(std::string_view type, int depth) {
    if (type.empty()) return;
    Line line(*this);
    line.Add(Indentation(depth));
    line.Add("type = ");
    line.AddQuoted(type);
    line.End();
}

void TObjectTreeWriter::WriteAttributesOpening(int depth) {
    Line line(*this);
    line.Add(Indentation(depth));
    line.Add("attributes = (");
    line.End();
}

void TObjectTreeWriter::WriteAttributeLine(std::string_view name, std::string_view value, int depth) {
    Line line(*this);
    line.Add(Indentation(depth));
    line.Add("  ");
    line.Add(name);
    line.Add(" = ");
    line.AddQuoted(value);
    line.End();
}

void TObjectTreeWriter::WriteAttributesClosing(int depth) {
    Line line(*this);
    line.Add(Indentation(depth));
    line.Add(")");
    line.End();
}

}  // namespace vormel
