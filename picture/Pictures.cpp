#include "picture/Pictures.h"

#include <optional>

#include "common/BufferedFileWriter.h"
#include "common/CodeGenerator.h"
#include "common/CommandLine.h"
#include "picture/DrawingAhead.h"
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
        // Two lists are drawn at a time: the even ones here, the odd ones
        // ahead on a thread of their own, which writes their files too; the
        // page gets them all in order here.
        const auto writeFile = [&sourceName](int index, const DrawnList& drawn) {
            WriteSvgFile(SvgFileName(sourceName, index), drawn.svg, drawn.styleAt);
        };
        ListDrawing drawing(text, messages);
        std::optional<DrawingAhead> oddLists;
        if (project->ChildCount() > 1) oddLists.emplace(*project, text, messages, writeFile);
        DrawnList drawn;
        for (int i = 0; i < project->ChildCount(); ++i) {
            const TDataObject& list = *project->Child(i);
            if (i % 2 == 0) {
                drawn.svg.clear();
                drawing.Draw(drawn.svg, list, i, drawn.styleAt);
                writeFile(i, drawn);
            } else {
                drawn = oddLists->TakeNext();
            }
            page.WriteList(list, i, drawn.svg);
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
