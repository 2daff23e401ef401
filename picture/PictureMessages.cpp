/*
 * Collects generator messages as they arrive and later ties them to the drawings. OnMessage keeps
 * each line and indexes it by its element. Locate walks each list and its children, gives their
 * messages anchors and groups the indexes by list. The static helpers build the anchor texts.
 */
#include "picture/PictureMessages.h"

#include <algorithm>

#include "picture/XmlText.h"

namespace vormel {

void PictureMessages::OnMessage(const TDataObject* element, std::string_view line) {
    // The index is taken before the push, so it is the new message's place in messages_.
    if (element != nullptr) byElement_[element].push_back(static_cast<int>(messages_.size()));
    messages_.push_back({element, std::string(line), {}});
}

void PictureMessages::Locate(const TDataObject& project) {
    byList_.assign(static_cast<std::size_t>(project.ChildCount()), {});
    // With no message naming an element there is nothing to anchor, but byList_ already holds an
    // empty entry for each list, so InList answers for every list.
    if (byElement_.empty()) return;
    const auto anchorAll = [this](const TDataObject* object, int list, const std::string& anchor) {
        if (const std::vector<int>* about = About(object)) {
            for (int index : *about) {
                messages_[index].anchor = anchor;
                byList_[static_cast<std::size_t>(list)].push_back(index);
            }
        }
    };
    for (int i = 0; i < project.ChildCount(); ++i) {
        const TDataObject& list = *project.Child(i);
        anchorAll(&list, i, ListAnchor(i));
        for (int n = 0; n < list.ChildCount(); ++n) anchorAll(list.Child(n), i, ElementAnchor(i, n));
        // A list's own messages are gathered before its elements' messages, so sorting puts the
        // indexes back in the order they arrived.
        std::sort(byList_[static_cast<std::size_t>(i)].begin(), byList_[static_cast<std::size_t>(i)].end());
    }
}

std::span<const int> PictureMessages::InList(int list) const {
    if (static_cast<std::size_t>(list) >= byList_.size()) return {};
    return byList_[static_cast<std::size_t>(list)];
}

std::string_view PictureMessages::WorstOf(const std::vector<int>& messages) const {
    const bool fatal = std::any_of(messages.begin(), messages.end(),
                                   [this](int index) { return IsFatal(messages_[index].line); });
    return fatal ? "fatal" : "warning";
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

std::string PictureMessages::MessageAnchor(int index) {
    std::string anchor = "M";
    // Message anchors use the number shown on the page, so index 0 becomes "M1".
    AppendNumber(anchor, Number(index));
    return anchor;
}

std::string PictureMessages::ElementAnchor(int list, int child) {
    std::string anchor = ElementAnchorPrefix(list);
    AppendNumber(anchor, child);
    return anchor;
}

std::string PictureMessages::ElementAnchorPrefix(int list) { return ListAnchor(list) + "-E"; }

}  // namespace vormel
