#pragma once

#include <string_view>

#include "tree/DataObject.h"

namespace vormel {

// Hears every warning and fatal line of a generation together with the
// element the message is about (null when it is about no element), so that a
// picture of the flowchart can show the message at its element.
class GeneratorMessageObserver {
public:
    virtual ~GeneratorMessageObserver() = default;
    // Line is the whole console line: "Warning: ..." or "Fatal: ...".
    virtual void OnMessage(const TDataObject* element, std::string_view line) = 0;
};

}  // namespace vormel
