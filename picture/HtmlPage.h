#pragma once

#include <string>
#include <string_view>

#include "common/BufferedFileWriter.h"
#include "picture/PictureMessages.h"
#include "picture/XmlText.h"
#include "tree/DataObject.h"

namespace vormel {

// The one self-contained page of a project's pictures: the project's name,
// author and date, a table of contents of its lists, the messages of the run
// with links to their elements, then every list drawn inline. The page is
// well-formed XML as well as HTML. It is written front to back, so that only
// one list's drawing is held at a time.
class HtmlPage {
public:
    HtmlPage(const std::string& fileName, const XmlText& text);

    // Everything before the drawings. Project may be null.
    void WriteHead(const TDataObject* project, const PictureMessages& messages);
    // One list's section around its <svg> element.
    void WriteList(const TDataObject& list, int index, std::string_view svg);
    // Closes the page and the file; ends the run when the file could not be
    // written.
    void Finish();

private:
    void WriteContents(const TDataObject& project);
    void WriteMessages(const PictureMessages& messages);
    void WriteListName(const TDataObject& list, int index);
    void Flush();

    std::string fileName_;
    BufferedFileWriter file_;
    const XmlText& text_;
    std::string out_;
};

}  // namespace vormel
