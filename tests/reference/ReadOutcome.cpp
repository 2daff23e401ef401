/*
 * Runs the program's tree parser over bytes or a file and turns the result into a ReadOutcome
 * whose fields can be compared one by one. A fatal error keeps only its message and a run-time
 * error only its code. A finished read keeps the tree's fingerprint, its line count and the text
 * the parser writes. Both reading functions share one path through OutcomeOf, which can first
 * split the read at a rest start. OfTree builds the same fields from any tree with TreeFingerprint
 * and WrittenText.
 */
#include "tests/reference/ReadOutcome.h"

#include <utility>
#include <vector>

#include "common/FatalError.h"
#include "common/RunTimeError.h"
#include "treetext/ObjectTreeWriter.h"
#include "treetext/TreeParser.h"

namespace vormel {

// Here written comes from the tree itself; OutcomeOf later replaces it with what the parser
// writes.
ReadOutcome ReadOutcome::OfTree(const TDataObject& root, std::uint32_t lineCount) {
    ReadOutcome outcome;
    outcome.tree = TreeFingerprint(root);
    outcome.written = WrittenText(&root);
    outcome.lineCount = lineCount;
    return outcome;
}

std::ostream& operator<<(std::ostream& out, const ReadOutcome& outcome) {
    return out << "lines " << outcome.lineCount << "; fatal [" << outcome.fatalLine << "]; run-time error "
               << outcome.runTimeError << "; tree " << outcome.tree;
}

namespace {

// The two-part read must be set up before Parse, which does all the reading. Each error returns at
// once, leaving tree, written and lineCount empty or zero, so nothing of a half-read tree is kept
// in the outcome.
ReadOutcome OutcomeOf(TTreeParser& parser, std::optional<std::uint64_t> restStart) {
    if (restStart) parser.ReadInTwoFrom(*restStart);
    ReadOutcome outcome;
    try {
        parser.Parse();
    } catch (const FatalError& error) {
        outcome.fatalLine = error.what();
        return outcome;
    } catch (const RunTimeError& error) {
        outcome.runTimeError = error.Code();
        return outcome;
    }
    // Root is read only after Parse returned normally.
    outcome = ReadOutcome::OfTree(*parser.Root(), parser.LineCount());
    // What vormelc writes: the parser may copy its source instead of
    // writing the tree.
    outcome.written.clear();
    {
        // The writer has its own block so that it is destroyed before the text is returned.
        TObjectTreeWriter writer(&outcome.written);
        parser.WriteTreeTo(writer);
    }
    return outcome;
}

}  // namespace

ReadOutcome ReadWithParser(const std::string& fileName, std::string_view bytes,
                           std::optional<std::uint64_t> restStart) {
    // The bytes are copied into the parser's input, so the view need not outlive the call.
    TTreeParser parser(fileName, InputBytes{std::string(bytes)});
    return OutcomeOf(parser, restStart);
}

ReadOutcome ReadFileWithParser(const std::string& fileName, std::size_t windowSize,
                               std::optional<std::uint64_t> restStart) {
    TTreeParser parser(fileName, windowSize);
    return OutcomeOf(parser, restStart);
}

// Each text goes in as length, colon, text, so no text can pass for a separator. A root of type
// "P" with attribute N = "x" and no children gives "1:Pa11:N1:xc0;".
std::string TreeFingerprint(const TDataObject& root) {
    std::string print;
    const auto add = [&print](std::string_view text) {
        print += std::to_string(text.size());
        print += ':';
        print += text;
    };
    // Depth first, with the number of children telling where a list ends.
    std::vector<const TDataObject*> pending{&root};
    while (!pending.empty()) {
        const TDataObject* object = pending.back();
        pending.pop_back();
        add(object->TypeView());
        print += "a" + std::to_string(object->AttributeCount());
        for (int i = 0; i < object->AttributeCount(); ++i) {
            add(object->AttributeName(i));
            add(object->AttributeValue(i));
        }
        print += "c" + std::to_string(object->ChildCount()) + ";";
        // Children are pushed last to first so they pop first to last, the order of a recursive
        // walk, with no recursion depth.
        for (int i = object->ChildCount() - 1; i >= 0; --i) pending.push_back(object->Child(i));
    }
    return print;
}

std::string WrittenText(const TDataObject* root) {
    std::string text;
    {
        // The writer is scoped again so it has finished before text is returned.
        TObjectTreeWriter writer(&text);
        writer.WriteTree(root);
    }
    return text;
}

}  // namespace vormel
