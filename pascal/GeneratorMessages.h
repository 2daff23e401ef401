#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "flowchart/GeneratorMessageObserver.h"
#include "tree/DataObject.h"

namespace vormel {

// The two kinds of message of the Pascal code generator: a fatal one ends the
// run with exit code 255 (the program's top level prints the line), a warning
// is printed at once and the run goes on.

inline constexpr int kGeneratorExitCode = 255;

// Messages kept back, in their order, until they are delivered: those of a
// list laid out while the list before it is still being written.
class HeldMessages {
private:
    friend class GeneratorMessages;
    struct Message {
        const TDataObject* element;
        std::string line;
        bool fatal;  // heard by the observer only: the FatalError carries the line
    };
    std::vector<Message> messages_;
};

// Where the generator's messages go: warnings to the console, fatal lines
// into a FatalError; both also to the observer, if there is one.
class GeneratorMessages {
public:
    explicit GeneratorMessages(std::ostream& console, GeneratorMessageObserver* observer = nullptr);
    // Messages that go into Held instead, for Deliver to send on later; a
    // fatal one still throws at once.
    explicit GeneratorMessages(HeldMessages& held);

    void Warning(const TDataObject* element, std::string_view message) const;
    [[noreturn]] void Fatal(const TDataObject* element, std::string_view message) const;

    // Sends the messages of Held on as if they had come now, and forgets them.
    void Deliver(HeldMessages& held) const;

private:
    void Send(const TDataObject* element, const std::string& line, bool fatal) const;

    std::ostream* console_ = nullptr;
    GeneratorMessageObserver* observer_ = nullptr;
    HeldMessages* held_ = nullptr;
};

// How messages name an element, all in small letters:
// process (tag = 12, name = "init").
std::string DescribeElement(const TDataObject& element);

}  // namespace vormel
