#include "treetext/ObjectTreeWriter.h"

#include <vector>

namespace vormel {

namespace {

constexpr std::string_view kDoubleQuotes = "\"\"";

}  // namespace

TObjectTreeWriter::TObjectTreeWriter(const std::string& fileName)
    : TCodeGenerator(fileName, false) {
    Start();
}

TObjectTreeWriter::TObjectTreeWriter(std::string* memory) : TCodeGenerator(memory, false) { Start(); }

TObjectTreeWriter::~TObjectTreeWriter() { Finish(); }

void TObjectTreeWriter::WriteTree(const TDataObject* root) {
    WriteEmptyLine();
    if (root == nullptr) {
        WriteComment("Data object is not assigned.");
    } else {
        WriteObject(*root);
    }
    WriteEmptyLine();
}

void TObjectTreeWriter::WriteObject(const TDataObject& root) {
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
            WriteEmptyLine();
            WriteText(Indentation(level.depth));
            WriteLine("object = (");
            WriteBodyHead(*child, childDepth);
            stack.push_back({child, childDepth, 0});
        } else {
            stack.pop_back();
            if (stack.empty()) break;
            WriteText(Indentation(stack.back().depth));
            WriteLine(")");
        }
    }
}

void TObjectTreeWriter::WriteBodyHead(const TDataObject& object, int depth) {
    const std::string_view indentation = Indentation(depth);
    if (!object.TypeView().empty()) {
        WriteText(indentation);
        WriteText("type = ");
        WriteQuoted(object.TypeView(), kDoubleQuotes);
        WriteEmptyLine();
    }
    if (object.AttributeCount() == 0) return;
    WriteText(indentation);
    WriteLine("attributes = (");
    for (int i = 0; i < object.AttributeCount(); ++i) {
        const TAttribute& attribute = object.Attributes().ItemAt(i);
        WriteText(indentation);
        WriteText("  ");
        WriteText(attribute.NameView());
        WriteText(" = ");
        WriteQuoted(attribute.ValueView(), kDoubleQuotes);
        WriteEmptyLine();
    }
    WriteText(indentation);
    WriteLine(")");
}

}  // namespace vormel
