#pragma once

#include <span>
#include <string_view>

#include "flowchart/NumberedAttributes.h"
#include "tree/DataObject.h"

namespace vormel {

// The text lines of one element as its statement shows them: String0 up to
// its "Strings" count, a missing line empty.
class ElementLines {
public:
    // Present holds the element's String attributes as KeepFirstOfEachNumber
    // leaves them; Count is the element's line count; Child is the element's
    // place among the children of its list.
    ElementLines(const TDataObject& element, std::span<const NumberedAttribute> present, int count, int child)
        : element_(&element), present_(present), count_(count), child_(child) {}

    int Count() const { return count_; }
    int Child() const { return child_; }
    // The view is valid until an attribute is added to the element.
    std::string_view Line(int number) const {
        const int index = FindNumber(present_, number);
        return index >= 0 ? element_->AttributeValueView(index) : std::string_view();
    }

private:
    const TDataObject* element_;
    std::span<const NumberedAttribute> present_;
    int count_;
    int child_;
};

}  // namespace vormel
