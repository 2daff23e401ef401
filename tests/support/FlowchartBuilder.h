#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tree/DataObject.h"

namespace vormel {

// Building flowchart project trees in code: a project holds lists, a list
// holds elements and the connectors between them.

using AttributePairs = std::vector<std::pair<std::string, std::string>>;

// Appends a child of the given type with the attributes in order.
TDataObject& AddObject(TDataObject& parent, std::string_view type, const AttributePairs& attributes);
// The same with the attributes written as "Name: value; Name: value" (values
// may hold ": " and ";" but not "; ").
TDataObject& AddObject(TDataObject& parent, std::string_view type, std::string_view attributes);
// A connector with the tag Tag that leads to the element tagged TagEnd.
void AddConnector(TDataObject& list, std::string_view tag, std::string_view tagEnd);

// A root of type "Project" with the attribute Name.
std::unique_ptr<TDataObject> NewProject(std::string_view name = "Demo");

}  // namespace vormel
