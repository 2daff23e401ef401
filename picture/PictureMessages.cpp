#include "picture/PictureMessages.h"

#include "picture/XmlText.h"

namespace vormel {

void PictureMessages::OnMessage(const TDataObject* element, std::string_view line) {
    if (element != nullptr) byElement_[element].push_back(static_cast<int>(messages_.size()));
    messages_.push_back({element, std::string(line), {}});
}

void PictureMessages::Locate(const TDataObject& project) {
    if (byElement_.empty()) return;
    const auto anchorAll = [this](const TDataObject* object, const std::string& anchor) {
        if (const std::vector<int>* about = About(object)) {
            for (int index : *about) messages_[index].anchor = anchor;
        }
    };
    for (int i = 0; i < project.ChildCount(); ++i) {
        const TDataObject& list = *project.Child(i);
        anchorAll(&list, ListAnchor(i));
        for (int n = 0; n < list.ChildCount(); ++n) anchorAll(list.Child(n), ElementAnchor(i, n));
    }
}

const std::vector<int>* PictureMessages::About(const TDataObject* element) const {
    const auto found = byElement_.find(element);
    return found == byElement_.end() ? nullptr : &found->second;
}

std::string PictureMessages::ListAnchor(int list) {
    std::string anchor = "L";
    AppendNumber(anchor, list);
    return anchor;
}

std::string PictureMessages::ElementAnchor(int list, int child) {
    std::string anchor = ListAnchor(list) + "-E";
    AppendNumber(anchor, child);
    return anchor;
}

}  // namespace vormel
