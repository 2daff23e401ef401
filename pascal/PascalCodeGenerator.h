#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/CodeGenerator.h"
#include "tree/DataObject.h"
#include "tree/WrittenChildren.h"
#include "pascal/ElementLines.h"
#include "pascal/GeneratorMessages.h"
#include "pascal/ListRows.h"
#include "pascal/structure/GotoProgram.h"

namespace vormel {

// Writes the Pascal program of a flowchart project: every list of the project
// becomes a parameterless procedure, and the main block calls the first one.
// Its file begins with the single empty line of every generated file and has
// no header or trailer.
class TPascalCodeGenerator : public TCodeGenerator {
public:
    explicit TPascalCodeGenerator(const std::string& fileName);
    ~TPascalCodeGenerator() override;

    // Structured statements (if, while, repeat) instead of labels and
    // jumps, procedure by procedure where the flow allows it.
    void SetStructured(bool structured) { structured_ = structured; }
    // Each list is written (and its elements marked) only once Written
    // tells that it has been written elsewhere: the tree's writer on
    // another thread reads the lists unmarked.
    void WaitForWrittenLists(const WrittenChildren& written);

    void WriteHeader() override {}
    void WriteTrailer() override {}

    // Writes the whole program of Project (which may be null). Warnings go to
    // Console; a broken flowchart throws FatalError with exit code 255. The
    // tree is annotated on the way: "__Label" on the elements reached by more
    // than one way, "__Processed" on every element written. Observer, if
    // given, hears every message with the element it names.
    void Generate(TDataObject* project, std::ostream& console, GeneratorMessageObserver* observer = nullptr);

    // The identifier made from a name: ASCII letters and digits stay, Cyrillic
    // letters of code page 1251 become Latin ones, every other byte becomes
    // '_', and a leading digit gets a '_' in front. At most 255 characters.
    static std::string MakeIdentifier(std::string_view name);
    // One 57-character line of the header box; "*" gives the border line.
    static std::string BoxLine(std::string_view text);

private:
    void WriteProjectHeader(const TDataObject* project);
    void NameProcedures(const TDataObject& project, const GeneratorMessages& messages);
    void WriteForwardDeclarations();
    void WriteMainBlock(const TDataObject& project);

    void WriteProcedure(TDataObject& list, const std::string& name, const GeneratorMessages& messages);
    void WriteComments(const ListRows& rows);
    void WriteCommentElement(const ElementLines& lines, int level);
    void WriteProcedureHead(const ListRows& rows, const std::vector<std::string>& labels);
    void WriteStructuredStatements(const TDataObject& list, const std::string& name,
                                   const std::vector<std::string>& labels, const GotoProgram& program,
                                   const GeneratorMessages& messages);
    std::vector<std::string> AttachLabels(ListRows& rows);
    void WriteLabelDeclarations(const std::vector<std::string>& labels);
    void WriteSection(const ListRows& rows, ElementKind kind, std::string_view keyword);

    bool structured_ = false;
    const WrittenChildren* writtenLists_ = nullptr;
    std::vector<std::string> procedureNames_;  // of the lists, in order
    GotoProgram program_;  // of the procedure being written
};

}  // namespace vormel
