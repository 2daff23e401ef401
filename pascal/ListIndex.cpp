#include "pascal/ListIndex.h"

#include "common/TextUtils.h"

namespace {

constexpr std::string_view kConnectorType = "Connector";

PDataObject Find(const std::unordered_map<std::string, PDataObject>& index, const std::string& key) {
    const auto found = index.find(key);
    return found != index.end() ? found->second : nullptr;
}

}  // namespace

TListIndex::TListIndex(const TDataObject& list) : caseSensitive_(list.CaseSensitive) {
    const auto children = static_cast<std::size_t>(list.ChildCount());
    elements_.reserve(children);
    connectors_.reserve(children);
    for (int i = 0; i < list.ChildCount(); ++i) {
        const PDataObject child = list.Child(i);
        const TAttribute* tag = child->Attributes().FindFirst("Tag");
        std::string key = Key(tag != nullptr ? tag->ValueView() : std::string_view());
        // try_emplace keeps the entry already there: the first child of a tag
        // wins.
        if (IsConnector(*child)) connectors_.try_emplace(key, child);
        elements_.try_emplace(std::move(key), child);
    }
}

PDataObject TListIndex::Connector(std::string_view tag) const { return Find(connectors_, Key(tag)); }

PDataObject TListIndex::Element(std::string_view tag) const { return Find(elements_, Key(tag)); }

std::string TListIndex::Key(std::string_view text) const {
    return caseSensitive_ ? std::string(text) : LowerStr(text);
}

bool TListIndex::IsConnector(const TDataObject& child) const {
    return caseSensitive_ ? child.TypeView() == kConnectorType : EqualFolded(child.TypeView(), kConnectorType);
}
