/*
 * Finds which process or block elements of a project call one of its lists, by their single text
 * line, and indexes those calls both ways. The constructor first records every list's identifier,
 * lowered, in listsByIdentifier_. It then passes each child of each list through CalleeOfText,
 * filling callees_ (element to list) and callers_ (list to elements). Callee and CallersOf only
 * read these maps after that.
 */
#include "picture/CallIndex.h"

#include <algorithm>

#include "common/TextUtils.h"
#include "flowchart/ElementKind.h"
#include "flowchart/FlowchartVocabulary.h"
#include "flowchart/ListIdentifier.h"

namespace vormel {

namespace {

constexpr std::string_view kFirstLine = "String0";

bool IsIdentifierCharacter(char c) {
    const char lower = LowerChar(c);
    return (lower >= 'a' && lower <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Text without blanks around it and without one final ';' (and the blanks
// before it).
std::string_view Trimmed(std::string_view text) {
    const auto trim = [](std::string_view part) {
        const std::size_t first = part.find_first_not_of(' ');
        if (first == std::string_view::npos) return std::string_view();
        return part.substr(first, part.find_last_not_of(' ') - first + 1);
    };
    text = trim(text);
    if (!text.empty() && text.back() == ';') text = trim(text.substr(0, text.size() - 1));
    return text;
}

bool CanCall(ElementKind kind) { return kind == ElementKind::Process || kind == ElementKind::Block; }

}  // namespace

// A null project leaves every map empty: Callee then returns -1 for any element.
CallIndex::CallIndex(const TDataObject* project) : lineCount_(kStringsCount), firstLine_(kFirstLine) {
    if (project == nullptr) return;
    // Sized before the scan so that callers_ can be indexed by the callee's list index.
    callers_.resize(static_cast<std::size_t>(project->ChildCount()));
    for (int i = 0; i < project->ChildCount(); ++i) {
        const TDataObject& list = *project->Child(i);
        // emplace keeps an existing key, so when two lists fold to one identifier the first list
        // wins.
        listsByIdentifier_.emplace(LowerStr(ListIdentifier(list.AttributeView(kNameAttribute), i)), i);
    }
    // A second pass is needed because an element may call a list that comes after its own.
    for (int i = 0; i < project->ChildCount(); ++i) {
        const TDataObject& list = *project->Child(i);
        for (int n = 0; n < list.ChildCount(); ++n) {
            const int callee = CalleeOfText(*list.Child(n));
            if (callee < 0) continue;
            // Keyed by address, so Callee must be given the element object in this tree.
            callees_.emplace(list.Child(n), callee);
            callers_[static_cast<std::size_t>(callee)].push_back({i, n});
        }
    }
}

int CallIndex::Callee(const TDataObject& element) const {
    if (callees_.empty()) return -1;
    const auto found = callees_.find(&element);
    return found == callees_.end() ? -1 : found->second;
}

// List must be an index of the project's lists; nothing is checked here.
std::span<const CallIndex::Caller> CallIndex::CallersOf(int list) const {
    return callers_[static_cast<std::size_t>(list)];
}

int CallIndex::CalleeOfText(const TDataObject& element) const {
    // Elements with zero lines or more than one never call.
    if (StrToInt(lineCount_.In(element)) != 1 || !CanCall(KindOfType(element.TypeView()))) return -1;
    const std::string_view text = Trimmed(firstLine_.In(element));
    // "Sort(x)" or "a b" is rejected here, since '(' and ' ' are not identifier characters.
    if (text.empty() || !std::all_of(text.begin(), text.end(), IsIdentifierCharacter)) return -1;
    const auto found = listsByIdentifier_.find(LowerStr(text));
    return found == listsByIdentifier_.end() ? -1 : found->second;
}

}  // namespace vormel
