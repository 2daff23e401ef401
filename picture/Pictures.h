#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "common/CodePage.h"
#include "common/LineOrigins.h"
#include "picture/PictureMessages.h"
#include "tree/DataObject.h"

namespace vormel {

// Writes the pictures of a project beside its source file: BASE.<i>.SVG for
// every list i (from 0) and the page BASE.HTML with all of them, the
// messages of the run and, where Program is given (it may be null), the
// Pascal each list became, BASE as for the other outputs. Texts are read in
// CodePage. Project may be null (a page without lists). A list whose
// drawing has a warning (stored positions that cannot be drawn) gets its
// line on Console, in list order. A file that cannot be written ends the run
// with the line and exit code of TCodeGenerator::ThrowWriteFailure.
void WritePictures(const TDataObject* project, const std::string& sourceName, TextCodePage codePage,
                   PictureMessages& messages, const MappedText* program, std::ostream& console);

// The names of the files that WritePictures writes for Project: the page
// first, then the drawings in list order.
std::vector<std::string> PictureFileNames(const std::string& sourceName, const TDataObject* project);

}  // namespace vormel
