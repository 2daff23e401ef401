#pragma once

#include <string>
#include <string_view>

#include "common/BufferedFileWriter.h"
#include "picture/CallIndex.h"
#include "picture/ListDrawing.h"
#include "picture/PictureMessages.h"
#include "picture/XmlText.h"
#include "tree/DataObject.h"

namespace vormel {

// The one self-contained page of a project's pictures: the project's name,
// author and date, a table of contents of its lists, the numbered messages of
// the run with links to their elements, then every list drawn inline, each
// under a heading that carries the badges of the messages about the list as
// a whole and says which elements of which lists call it. The page is
// well-formed XML as well as HTML. It is written front to back, so that only
// one list's drawing is held at a time.
class HtmlPage {
public:
    HtmlPage(const std::string& fileName, const XmlText& text, const PictureMessages& messages,
             const CallIndex& calls);

    // Everything before the drawings. Project may be null.
    void WriteHead(const TDataObject* project);
    // One list's section around its drawing.
    void WriteList(const TDataObject& list, int index, const DrawnList& drawn);
    // Closes the page and the file; ends the run when the file could not be
    // written.
    void Finish();

private:
    void WriteContents(const TDataObject& project);
    void WriteMessages();
    void WriteListName(const TDataObject& list, int index);
    void WriteHeading(const TDataObject& list, int index);
    void WriteCallers(const TDataObject& project, int index);
    void Flush();

    std::string fileName_;
    BufferedFileWriter file_;
    const XmlText& text_;
    const PictureMessages& messages_;
    const CallIndex& calls_;
    std::string out_;
};

}  // namespace vormel
