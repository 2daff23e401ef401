#include "picture/Pictures.h"

#include "common/BufferedFileWriter.h"
#include "common/CodeGenerator.h"
#include "common/CommandLine.h"
#include "picture/HtmlPage.h"
#include "picture/ListDrawing.h"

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
        ListDrawing drawing(text, messages);
        std::string svg;
        for (int i = 0; i < project->ChildCount(); ++i) {
            const TDataObject& list = *project->Child(i);
            svg.clear();
            std::size_t styleAt = 0;
            drawing.Draw(svg, list, i, styleAt);
            WriteSvgFile(SvgFileName(sourceName, i), svg, styleAt);
            page.WriteList(list, i, svg);
        }
    }
    page.Finish();
}

std::vector<std::string> PictureFileNames(const std::string& sourceName, const TDataObject* project) {
    std::vector<std::string> names = {HtmlFileName(sourceName)};
    for (int i = 0; project != nullptr && i < project->ChildCount(); ++i) names.push_back(SvgFileName(sourceName, i));
    return names;
}

}  // namespace vormel
