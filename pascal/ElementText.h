#pragma once

#include <string_view>

#include "common/CodeGenerator.h"
#include "tree/DataObject.h"

namespace vormel {

// The counts and text lines of flowchart elements as the generator reads them.

// A count attribute ("Strings", "Outputs") read as a 16-bit signed number:
// the low 16 bits of its StrToInt value. Missing or malformed counts are 0.
int ShortCount(const TDataObject& element, std::string_view countName);

// Writes each line of the element (String0 up to its "Strings" count) as one
// line of its own after Indent, unchanged; missing lines are empty.
void WriteElementLines(TCodeGenerator& out, const TDataObject& element, std::string_view indent);

}  // namespace vormel
