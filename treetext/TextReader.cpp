#include "treetext/TextReader.h"

TTextReader::TTextReader(const std::string& fileName, std::size_t bufferSize)
    : BufferedFileReader(fileName, bufferSize) {}
