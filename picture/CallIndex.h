#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tree/DataObject.h"
#include "tree/NamedAttribute.h"

namespace vormel {

// Which elements of a project call which of its lists: a process or block
// with one line that, trimmed of blanks and of a final ';', is the
// identifier of a list (letter case ignored, as Pascal ignores it) calls the
// first list of that identifier. Built once before the lists are drawn and
// read by every drawing.
class CallIndex {
public:
    struct Caller {
        int list;
        int child;
    };

    // Project may be null.
    explicit CallIndex(const TDataObject* project);

    // The list that Element calls, or -1.
    int Callee(const TDataObject& element) const;
    // The elements that call List, in list and child order.
    std::span<const Caller> CallersOf(int list) const;

private:
    int CalleeOfText(const TDataObject& element) const;

    std::unordered_map<std::string, int> listsByIdentifier_;  // folded
    std::unordered_map<const TDataObject*, int> callees_;
    std::vector<std::vector<Caller>> callers_;  // by list
    const NamedAttribute lineCount_;
    const NamedAttribute firstLine_;
};

}  // namespace vormel
