/*
 * Builds a TagTable over one list's children once, then turns the table's child positions back
 * into child pointers.
 */
#include "flowchart/ListIndex.h"

#include "common/TextUtils.h"
#include "flowchart/FlowchartVocabulary.h"

namespace vormel {

namespace {

// The index of the first attribute named Name (ASCII case ignored), or -1.
int FirstAttribute(const TDataObject& object, std::string_view name) {
    for (int i = 0; i < object.AttributeCount(); ++i) {
        if (EqualFolded(object.AttributeNameView(i), name)) return i;
    }
    return -1;
}

}  // namespace

bool FoundAsConnector(const TDataObject& child, bool caseSensitive) {
    return caseSensitive ? child.TypeView() == kConnectorType : EqualFolded(child.TypeView(), kConnectorType);
}

ListIndex::ListIndex(const TDataObject& list) : list_(&list) {
    // The table is sized for every child up front and uses the list's own case sensitivity, so
    // keys and comparisons match the linear searches.
    tags_.Reset(list.caseSensitive, static_cast<std::size_t>(list.ChildCount()));
    for (int i = 0; i < list.ChildCount(); ++i) {
        const TDataObject& child = *list.Child(i);
        // Only the first Tag attribute counts; a child without one goes in under the key of the
        // empty tag.
        const int tag = FirstAttribute(child, kTagAttribute);
        tags_.Add(child, tag, tags_.KeyOf(tag >= 0 ? child.AttributeValueView(tag) : std::string_view()),
                  FoundAsConnector(child, list.caseSensitive));
    }
}

TDataObject* ListIndex::Connector(std::string_view tag) const { return ChildOrNull(tags_.Connector(tag)); }

TDataObject* ListIndex::Element(std::string_view tag) const { return ChildOrNull(tags_.Element(tag)); }

// The table's -1 means no match and becomes nullptr.
TDataObject* ListIndex::ChildOrNull(int child) const { return child >= 0 ? list_->Child(child) : nullptr; }

}  // namespace vormel
