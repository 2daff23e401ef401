/*
 * Turns a short description of each element into a flowchart list. Each element becomes one object
 * whose Inputs is counted from the targets of every element. Each output gets a new connector,
 * numbered across the whole list.
 */
#include "tests/support/ElementList.h"

#include <algorithm>

#include "tests/support/FlowchartBuilder.h"

namespace vormel {

TDataObject& AddElementList(TDataObject& project, const std::string& name, const std::vector<ListElement>& elements) {
    TDataObject& list = AddObject(project, "List", AttributePairs{{"Name", name}});
    int connectors = 0;
    for (const ListElement& element : elements) {
        int inputs = 0;
        for (const ListElement& other : elements) {
            // This counts ways, not elements, and an element that leads to itself counts too. With
            // A→{B} and C→{B,B}, B gets Inputs 3.
            inputs += static_cast<int>(std::count(other.to.begin(), other.to.end(), element.tag));
        }
        AttributePairs attributes = {{"Tag", element.tag}, {"Name", element.tag}, {"Inputs", std::to_string(inputs)}};
        // When the text is empty, Strings and String0 are left out entirely.
        if (!element.text.empty()) {
            attributes.emplace_back("Strings", "1");
            attributes.emplace_back("String0", element.text);
        }
        attributes.emplace_back("Outputs", std::to_string(element.to.size()));
        for (std::size_t i = 0; i < element.to.size(); ++i) {
            // Connector tags w0, w1, ... run over the whole list, so they stay unique between
            // elements. Each connector is added before the element that uses it.
            const std::string connector = "w" + std::to_string(connectors++);
            AddConnector(list, connector, element.to[i]);
            attributes.emplace_back("Output" + std::to_string(i), connector);
        }
        AddObject(list, element.type, attributes);
    }
    return list;
}

}  // namespace vormel
