#pragma once

#include <istream>
#include <stdexcept>
#include <string>

#include "tools/mkpro/ProjectImage.h"

// The text form of a project for mkpro (README.md describes it): one
// statement per line, a keyword and then fields name=value, for example
//
//   project name="Demo" author="Orlan"
//   page name="Main"
//   entry tag=1 name=S outputs=20
//   connector tag=20 from=1 to=2 knee=10,20,10,60,1
//   process tag=2 name=Init text="I := 0" inputs=20 outputs=21

namespace vormel::mkpro {

class DescriptionError : public std::runtime_error {
public:
    DescriptionError(int line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}

    int Line() const { return line_; }

private:
    int line_;
};

// Reads the whole description, line by line, into the project it describes.
// The first fault ends the reading with DescriptionError.
ProjectImage ReadDescription(std::istream& in);

}  // namespace vormel::mkpro
