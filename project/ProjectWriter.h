#pragma once

#include <string>
#include <vector>

#include "tree/DataObject.h"

namespace vormel {

// The bytes of the project file whose object tree Root is: the tree that
// the project reader builds, in the converter's shape (the attributes of an
// object in any order, their names in any letter case). Reading the file
// back gives the same tree, but for "Date": the header's date is written as
// eight zero bytes.
//
// A tree that the file cannot hold ends the run with FatalError(255) before
// anything is written: an object of an unknown type or in the wrong place,
// an attribute missing, unknown or given twice, a number that is no number
// or out of its field's range, a text longer than its field, a count that
// differs from the items it counts.
//
// The file is their concatenation: the bytes come in pieces of about a
// megabyte, which never move as the file grows.
std::vector<std::string> ProjectFilePieces(const TDataObject& root);

}  // namespace vormel
