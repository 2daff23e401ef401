#pragma once

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/LineOrigins.h"
#include "tree/DataObject.h"

namespace vormel {

// Leads a compiler's messages about a generated program back to the
// flowchart: a message that names a line of the program, in Free Pascal's
// form "NAME.PP(LINE,COLUMN) ..." or "NAME.PP(LINE) ..." (NAME with or
// without a directory, its letters' case aside), gets the list and the
// element that wrote that line appended:
//   [list "LIST NAME", TYPE TAG "ELEMENT NAME"]
// TYPE in small letters, the names as the tree has them; a line of a list's
// frame gets [list "LIST NAME"] alone. Every other message stays as it is.
class MessageLocator {
public:
    // Lines holds the origins of the program's lines (LineOrigins::OfLines)
    // as Project's generation wrote them into the file ProgramName.
    MessageLocator(const TDataObject* project, std::string_view programName, std::vector<LineOrigin> lines);

    // Message (without its line end) with its place appended, or as it is.
    std::string Locate(std::string_view message) const;

    // Every line of In, located, to Out, each with the line end it had.
    void LocateAll(std::istream& in, std::ostream& out) const;

private:
    // The line number Message names in the program, from 1.
    std::optional<std::size_t> ProgramLine(std::string_view message) const;
    std::string Place(const LineOrigin& origin) const;

    const TDataObject* project_;
    std::string programFileName_;  // without its directory
    std::vector<LineOrigin> lines_;
};

}  // namespace vormel
