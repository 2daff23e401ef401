#pragma once

#include <string>
#include <string_view>

#include "common/BufferedFileWriter.h"
#include "picture/CallIndex.h"
#include "picture/ListDrawing.h"
#include "picture/ListPrograms.h"
#include "picture/PictureMessages.h"
#include "picture/XmlText.h"
#include "tree/DataObject.h"

namespace vormel {

// The one self-contained page of a project's pictures, a viewer that needs
// no network: a side bar that stays in view with the project's name, a
// search box and the contents (each list with its count of messages), then
// the numbered messages of the run with links to their elements, then every
// list: a heading that carries the badges of the messages about the list as
// a whole and says which elements of which lists call it, zoom buttons, the
// drawing in a frame of its own and the Pascal the list became beside it,
// each line with its number in the program and the element that wrote it.
// The drawings and the Pascal are kept in data blocks that the page's
// script turns into SVG and lines as they come into view, so that a large
// project opens fast. The page is well-formed XML as well as HTML. It is
// written front to back, so that only one list's drawing is held at a time,
// over the page of an earlier run (BufferedFileWriter::OldBytes).
class HtmlPage {
public:
    HtmlPage(const std::string& fileName, const XmlText& text, const PictureMessages& messages,
             const CallIndex& calls, const ListPrograms& programs);

    // Everything before the drawings. Project may be null.
    void WriteHead(const TDataObject* project);
    // The Pascal of list Index as the page keeps it: a line each, its number
    // in the program, a blank, the element that wrote it ("-" for none), a
    // tab and the line as text. Reads only what the page was made with, so
    // that the threads that draw the lists can make it.
    std::string ProgramData(int index) const;
    // One list's section around its drawing and its ProgramData.
    void WriteList(const TDataObject& list, int index, const DrawnList& drawn, std::string_view programData);
    // Closes the page and the file; ends the run when the file could not be
    // written.
    void Finish();

private:
    void WriteSideBar(const TDataObject* project);
    void WriteContents(const TDataObject& project);
    void WriteMessageCount(int list);
    void WriteMessages();
    void WriteListName(const TDataObject& list, int index);
    void WriteHeading(const TDataObject& list, int index);
    void WriteCallers(const TDataObject& project, int index);
    void WriteDrawing(const DrawnList& drawn);
    void WriteProgram(std::string_view data);
    void Flush();

    std::string fileName_;
    BufferedFileWriter file_;
    const XmlText& text_;
    const PictureMessages& messages_;
    const CallIndex& calls_;
    const ListPrograms& programs_;
    std::string out_;
};

}  // namespace vormel
