/*
 * Builds a TTextReader on the named file through BufferedFileReader, with the given buffer size.
 */
#include "treetext/TextReader.h"

namespace vormel {

TTextReader::TTextReader(const std::string& fileName, std::size_t bufferSize)
    : BufferedFileReader(fileName, bufferSize) {}

}  // namespace vormel
