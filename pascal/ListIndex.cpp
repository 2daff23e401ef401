/*
 * Indexes a list's children by tag in two hash maps built in one pass, one for all children and
 * one for connectors only; stored keys and queries are lowered the same way unless the list is
 * case sensitive.
 */
#include "pascal/ListIndex.h"

#include "common/TextUtils.h"
#include "tree/FlowchartVocabulary.h"

namespace vormel {

namespace {

// A missing key gives nullptr.
TDataObject* Find(const std::unordered_map<std::string, TDataObject*>& index, const std::string& key) {
    const auto found = index.find(key);
    return found != index.end() ? found->second : nullptr;
}

}  // namespace

ListIndex::ListIndex(const TDataObject& list) : caseSensitive_(list.caseSensitive) {
    const auto children = static_cast<std::size_t>(list.ChildCount());
    elements_.reserve(children);
    connectors_.reserve(children);
    for (int i = 0; i < list.ChildCount(); ++i) {
        TDataObject* const child = list.Child(i);
        std::string key = Key(child->AttributeView(kTagAttribute));
        // try_emplace keeps the entry already there: the first child of a tag
        // wins.
        if (IsConnector(*child)) connectors_.try_emplace(key, child);
        elements_.try_emplace(std::move(key), child);
    }
}

TDataObject* ListIndex::Connector(std::string_view tag) const { return Find(connectors_, Key(tag)); }

TDataObject* ListIndex::Element(std::string_view tag) const { return Find(elements_, Key(tag)); }

std::string ListIndex::Key(std::string_view text) const {
    return caseSensitive_ ? std::string(text) : LowerStr(text);
}

bool ListIndex::IsConnector(const TDataObject& child) const {
    // The type is matched under the same case rule as the tags.
    return caseSensitive_ ? child.TypeView() == kConnectorType : EqualFolded(child.TypeView(), kConnectorType);
}

}  // namespace vormel
