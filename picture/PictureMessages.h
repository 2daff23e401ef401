#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "flowchart/GeneratorMessageObserver.h"
#include "tree/DataObject.h"

namespace vormel {

// The messages of one generation, kept for the pictures: every warning and
// fatal line with the element it names, and where that element is drawn.
class PictureMessages : public GeneratorMessageObserver {
public:
    struct Message {
        const TDataObject* element;  // null when the message names none
        std::string line;
        std::string anchor;  // "L<list>-E<child>" or "L<list>"; empty until Locate finds it
    };

    void OnMessage(const TDataObject* element, std::string_view line) override;

    // Gives every message the anchor of its element in the pictures of
    // Project. Elements outside the project keep an empty anchor.
    void Locate(const TDataObject& project);

    const std::vector<Message>& All() const { return messages_; }
    // The indexes in All of the messages about Element, in order; null when
    // there are none.
    const std::vector<int>* About(const TDataObject* element) const;

    // The anchor of a list and of a child of it.
    static std::string ListAnchor(int list);
    static std::string ElementAnchor(int list, int child);

private:
    std::vector<Message> messages_;
    std::unordered_map<const TDataObject*, std::vector<int>> byElement_;
};

}  // namespace vormel
