#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "flowchart/GeneratorMessageObserver.h"
#include "tree/DataObject.h"

namespace vormel {

// The two kinds of message of the Pascal code generator: a fatal one ends the
// run with exit code 255 (the program's top level prints the line), a warning
// is printed at once and the run goes on.

inline constexpr int kGeneratorExitCode = 255;

// Where the generator's messages go: warnings to the console, fatal lines
// into a FatalError; both also to the observer, if there is one.
class GeneratorMessages {
public:
    explicit GeneratorMessages(std::ostream& console, GeneratorMessageObserver* observer = nullptr);

    void Warning(const TDataObject* element, std::string_view message) const;
    [[noreturn]] void Fatal(const TDataObject* element, std::string_view message) const;

private:
    std::ostream& console_;
    GeneratorMessageObserver* observer_;
};

// How messages name an element, all in small letters:
// process (tag = 12, name = "init").
std::string DescribeElement(const TDataObject& element);

}  // namespace vormel
