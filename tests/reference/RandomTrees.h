#pragma once

#include <memory>
#include <random>
#include <string>

#include "tree/DataObject.h"

namespace vormel {

// Random object trees of about Objects data objects, every one of them able
// to go through object tree text and back: types and values of any bytes up
// to 255, attribute names that are identifiers (keywords among them), any
// shape from flat to deeply nested.
std::unique_ptr<TDataObject> RandomTree(std::mt19937& random, int objects);

// Object tree text of Root in a random spelling that reads back as the same
// tree: line ends of every kind, blanks, comments of every kind, keywords in
// any letter case, escapes with letters and numbers, doubled quotes.
std::string RandomSpelling(const TDataObject& root, std::mt19937& random);

// Text with a few random edits (bytes taken out, put in, doubled, the end
// cut off), the bytes put in being of those that matter to the reader.
std::string RandomlyEdited(std::string text, std::mt19937& random);

}  // namespace vormel
