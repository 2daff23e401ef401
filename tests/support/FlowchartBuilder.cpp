/*
 * Small builders for flowchart project trees. Each object is made with its type and attributes and
 * then handed to its parent, which takes ownership, and a reference comes back so children can be
 * added. The string form of AddObject parses its text into pairs and then calls the pair form.
 * AddConnector and NewProject build fixed shapes on top of these.
 */
#include "tests/support/FlowchartBuilder.h"

#include <algorithm>

namespace vormel {

TDataObject& AddObject(TDataObject& parent, std::string_view type, const AttributePairs& attributes) {
    auto object = std::make_unique<TDataObject>();
    object->SetType(type);
    for (const auto& [name, value] : attributes) object->AddAttribute(name, value);
    // The reference is taken before the move, because object is empty after it.
    TDataObject& added = *object;
    parent.AddChild(std::move(object));
    return added;
}

TDataObject& AddObject(TDataObject& parent, std::string_view type, std::string_view attributes) {
    AttributePairs pairs;
    while (!attributes.empty()) {
        // Each pair ends at the next "; " or at the end of the text. A pair without ": " becomes a
        // name with an empty value: "Tag: 1; Flag" gives {Tag, 1} and {Flag, ""}.
        const std::size_t end = std::min(attributes.find("; "), attributes.size());
        const std::string_view pair = attributes.substr(0, end);
        const std::size_t colon = pair.find(": ");
        pairs.emplace_back(pair.substr(0, colon), colon == std::string_view::npos ? "" : pair.substr(colon + 2));
        // The min stops the last pair, where end + 2 is past the size, from removing more than is
        // left.
        attributes.remove_prefix(std::min(end + 2, attributes.size()));
    }
    return AddObject(parent, type, pairs);
}

void AddConnector(TDataObject& list, std::string_view tag, std::string_view tagEnd) {
    AddObject(list, "Connector", {{"Tag", std::string(tag)}, {"TagEnd", std::string(tagEnd)}});
}

std::unique_ptr<TDataObject> NewProject(std::string_view name) {
    auto project = std::make_unique<TDataObject>();
    project->SetType("Project");
    project->AddAttribute("Name", name);
    return project;
}

}  // namespace vormel
