/*
 * Calls the base class's Start once built and its Finish when destroyed.
 */
#include "PascalCodeGenerator.h"

TPascalCodeGenerator::TPascalCodeGenerator(const std::string& fileName)
    : TCodeGenerator(fileName, true) {
    Start();
}

TPascalCodeGenerator::~TPascalCodeGenerator() { Finish(); }
