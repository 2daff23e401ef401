#pragma once

#include <span>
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
    // Project, and every list the messages about it and its elements.
    // Elements outside the project keep an empty anchor.
    void Locate(const TDataObject& project);

    const std::vector<Message>& All() const { return messages_; }
    // The indexes in All of the messages about Element, in order; null when
    // there are none.
    const std::vector<int>* About(const TDataObject* element) const;
    // The indexes of the messages about list List or its elements, in order
    // (after Locate).
    std::span<const int> InList(int list) const;

    // A message's number in the pictures: its index in All, from 1.
    static int Number(int index) { return index + 1; }
    static bool IsFatal(std::string_view line) { return line.starts_with("Fatal:"); }
    // "fatal" or "warning".
    static std::string_view Severity(std::string_view line) { return IsFatal(line) ? "fatal" : "warning"; }
    // The severity of the worst of Messages.
    std::string_view WorstOf(const std::vector<int>& messages) const;

    // The anchor of a list and of a child of it.
    static std::string ListAnchor(int list);
    static std::string ElementAnchor(int list, int child);
    // What the anchors of the children of a list begin with: "L<list>-E".
    static std::string ElementAnchorPrefix(int list);
    // The anchor of message Index in the page's list of messages.
    static std::string MessageAnchor(int index);

private:
    std::vector<Message> messages_;
    std::unordered_map<const TDataObject*, std::vector<int>> byElement_;
    std::vector<std::vector<int>> byList_;
};

}  // namespace vormel
