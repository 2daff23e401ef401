#pragma once

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/CodeGenerator.h"
#include "flowchart/FlowchartVocabulary.h"
#include "pascal/ElementLines.h"
#include "pascal/GeneratorMessages.h"
#include "pascal/GotoProgram.h"
#include "pascal/ListRows.h"
#include "pascal/ProcedureWriter.h"
#include "tree/DataObject.h"

namespace vormel {

class ProcedurePreparer;
struct ProcedureInProgress;

// Writes the Pascal program of a flowchart project: every list of the project
// becomes a parameterless procedure, and the main block calls the first one.
// Its file begins with the single empty line of every generated file and has
// no header or trailer.
class TPascalCodeGenerator : public TCodeGenerator {
public:
    explicit TPascalCodeGenerator(const std::string& fileName);
    // Writes the program into Memory instead of a file.
    explicit TPascalCodeGenerator(std::string* memory);
    ~TPascalCodeGenerator() override;

    // The names of the attributes that Generate adds to the tree.
    static constexpr std::array<std::string_view, 2> kTreeMarks = {kLabelMark, kProcessedMark};

    // How the statements of each procedure are written; labels and jumps
    // (GotoProcedureWriter) unless set. Writer must outlive the generation.
    void SetProcedureWriter(const ProcedureWriter& writer) { procedureWriter_ = &writer; }
    // Called with the index of each list before the list is read and
    // marked.
    void SetBeforeEachList(std::function<void(int)> beforeList) { beforeList_ = std::move(beforeList); }

    void WriteHeader() override {}
    void WriteTrailer() override {}

    // Writes the whole program of Project (which may be null). Warnings go to
    // Console; a broken flowchart throws FatalError with exit code 255. The
    // tree is annotated on the way: "__Label" on the elements reached by more
    // than one way, "__Processed" on every element written. Observer, if
    // given, hears every message with the element it names.
    void Generate(TDataObject* project, std::ostream& console, GeneratorMessageObserver* observer = nullptr);

    // The identifier made from a name (flowchart/ListIdentifier.h).
    static std::string MakeIdentifier(std::string_view name);
    // One 57-character line of the header box; "*" gives the border line.
    static std::string BoxLine(std::string_view text);

private:
    void WriteProjectHeader(const TDataObject* project);
    void NameProcedures(const TDataObject& project, const GeneratorMessages& messages);
    void WriteForwardDeclarations();
    void WriteMainBlock(const TDataObject& project);

    void WriteProcedures(TDataObject& project, const GeneratorMessages& messages);
    void StartProcedure(TDataObject& list, int index, ProcedureInProgress& procedure,
                        ProcedurePreparer* preparer);
    void LayOut(TDataObject& list, int index, ProcedureInProgress& procedure);
    LaidOutProcedure LaidOut(const ProcedureInProgress& procedure) const;
    void WriteProcedure(ProcedureInProgress& procedure, const GeneratorMessages& messages);
    void WriteComments(const ListRows& rows);
    void WriteCommentElement(const ElementLines& lines, int level);
    std::vector<std::string> AttachLabels(ListRows& rows);

    static const GotoProcedureWriter kGotoWriter;
    const ProcedureWriter* procedureWriter_ = &kGotoWriter;
    std::function<void(int)> beforeList_;
    std::vector<std::string> procedureNames_;  // of the lists, in order
};

}  // namespace vormel
