#include "picture/Pictures.h"

#include "common/BufferedFileWriter.h"
#include "common/CodeGenerator.h"
#include "common/CommandLine.h"
#include "common/Console.h"
#include "picture/CallIndex.h"
#include "picture/HtmlPage.h"
#include "picture/ListsOnTwoThreads.h"

namespace vormel {

namespace {

constexpr std::size_t kFileBuffer = 1 << 16;

std::string SvgFileName(const std::string& sourceName, int index) {
    std::string extension = ".";
    AppendNumber(extension, index);
    extension += ".SVG";
    return SiblingFileName(sourceName, extension);
}

std::string HtmlFileName(const std::string& sourceName) { return SiblingFileName(sourceName, ".HTML"); }

// The drawing as a file of its own: an XML declaration, the style sheet
// right after the opening tag, and links to the files of the lists it calls.
// A picture drawn again is written over the old one: most keep their size.
void WriteSvgFile(const std::string& fileName, const DrawnList& drawn, const std::string& sourceName) {
    BufferedFileWriter file(fileName, kFileBuffer, BufferedFileWriter::OldBytes::WrittenOver);
    const auto write = [&file](std::string_view part) { file.Write(part); };
    const auto linkTarget = [&sourceName](int list) {
        const std::string name = SvgFileName(sourceName, list);
        return name.substr(name.find_last_of("/\\") + 1);
    };
    file.Write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    WriteLinked(drawn, 0, drawn.styleAt, linkTarget, write);
    file.Write("<style>");
    file.Write(ListDrawing::StyleSheet());
    file.Write("</style>\n");
    WriteLinked(drawn, drawn.styleAt, drawn.svg.size(), linkTarget, write);
    file.Close();
    if (file.Status() != 0) TCodeGenerator::ThrowWriteFailure(fileName, file.ErrorNumber());
}

}  // namespace

void WritePictures(const TDataObject* project, const std::string& sourceName, TextCodePage codePage,
                   PictureMessages& messages, const MappedText* program, std::ostream& console) {
    const XmlText text(codePage);
    if (project != nullptr) messages.Locate(*project);
    const CallIndex calls(project);
    const ListPrograms programs(program);
    HtmlPage page(HtmlFileName(sourceName), text, messages, calls, programs);
    page.WriteHead(project);
    if (project != nullptr) {
        // The lists are drawn on two threads, each of which writes the
        // files of the lists it draws and makes their Pascal for the page;
        // the page gets them in order, and the console their warnings.
        std::vector<std::string> programData(static_cast<std::size_t>(project->ChildCount()));
        const auto writeFile = [&sourceName, &page, &programData](int index, const DrawnList& drawn) {
            WriteSvgFile(SvgFileName(sourceName, index), drawn, sourceName);
            programData[static_cast<std::size_t>(index)] = page.ProgramData(index);
        };
        const auto addToPage = [&page, &console, &programData, project](int index, const DrawnList& drawn) {
            if (!drawn.warning.empty()) WriteConsoleLine(console, drawn.warning);
            std::string& data = programData[static_cast<std::size_t>(index)];
            page.WriteList(*project->Child(index), index, drawn, data);
            std::string().swap(data);
        };
        ListsOnTwoThreads(*project, text, messages, calls, writeFile, addToPage).DrawAll();
    }
    page.Finish();
}

std::vector<std::string> PictureFileNames(const std::string& sourceName, const TDataObject* project) {
    std::vector<std::string> names = {HtmlFileName(sourceName)};
    for (int i = 0; project != nullptr && i < project->ChildCount(); ++i) names.push_back(SvgFileName(sourceName, i));
    return names;
}

}  // namespace vormel
