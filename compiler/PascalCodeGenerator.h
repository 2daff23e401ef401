#pragma once

#include <string>

#include "CodeGenerator.h"

// Writes the Pascal program of a flowchart project. Its file begins with the
// single empty line of every generated file and has no header or trailer.
class TPascalCodeGenerator : public TCodeGenerator {
public:
    explicit TPascalCodeGenerator(const std::string& fileName);
    ~TPascalCodeGenerator() override;

    void WriteHeader() override {}
    void WriteTrailer() override {}
};
