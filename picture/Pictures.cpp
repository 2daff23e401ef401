#include "picture/Pictures.h"

#include "common/BufferedFileWriter.h"
#include "common/CodeGenerator.h"
#include "common/CommandLine.h"
#include "picture/HtmlPage.h"
#include "picture/ListDrawings.h"

namespace vormel {

namespace {

constexpr std::size_t kFileBuffer = 1 << 16;

std::string SvgFileName(const std::string& sourceName, int index) {
    std::string extension = ".";
    AppendNumber(extension, index);
    extension += ".SVG";
    return SiblingFileName(sourceName, extension);
}

// The drawing as a file of its own: an XML declaration, and the style sheet
// right after the opening tag.
std::string HtmlFileName(const std::string& sourceName) { return SiblingFileName(sourceName, ".HTML"); }

void WriteSvgFile(const std::string& fileName, std::string_view svg, std::size_t styleAt) {
    BufferedFileWriter file(fileName, kFileBuffer);
    file.Write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    file.Write(svg.substr(0, styleAt));
    file.Write("<style>");
    file.Write(ListDrawing::StyleSheet());
    file.Write("</style>\n");
    file.Write(svg.substr(styleAt));
    file.Close();
    if (file.Status() != 0) TCodeGenerator::ThrowWriteFailure(fileName, file.ErrorNumber());
}

}  // namespace

void WritePictures(const TDataObject* project, const std::string& sourceName, TextCodePage codePage,
                   PictureMessages& messages) {
    const XmlText text(codePage);
    if (project != nullptr) messages.Locate(*project);
    HtmlPage page(HtmlFileName(sourceName), text);
    page.WriteHead(project, messages);
    if (project != nullptr) {
        // The lists are drawn on two threads, each of which writes the
        // files of the lists it draws; the page gets them in order.
        const auto writeFile = [&sourceName](int index, const DrawnList& drawn) {
            WriteSvgFile(SvgFileName(sourceName, index), drawn.svg, drawn.styleAt);
        };
        const auto addToPage = [&page, project](int index, const DrawnList& drawn) {
            page.WriteList(*project->Child(index), index, drawn.svg);
        };
        ListDrawings(*project, text, messages, writeFile, addToPage).DrawAll();
    }
    page.Finish();
}

std::vector<std::string> PictureFileNames(const std::string& sourceName, const TDataObject* project) {
    std::vector<std::string> names = {HtmlFileName(sourceName)};
    for (int i = 0; project != nullptr && i < project->ChildCount(); ++i) names.push_back(SvgFileName(sourceName, i));
    return names;
}

}  // namespace vormel
