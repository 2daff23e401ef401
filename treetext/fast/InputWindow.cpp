/*
 * Moves the window along its input stream: taken bytes are skipped, more are filled, and offsets
 * are reckoned from the stream's unread bytes.
 */
#include "treetext/fast/InputWindow.h"

#include <string_view>

namespace vormel {

void InputWindow::Refill(std::size_t wanted) {
    // Next is null before the first fill; afterwards the bytes before next are skipped, so the
    // refilled view starts at next.
    if (next != nullptr) input.Skip(static_cast<std::size_t>(next - input.Unread().data()));
    input.Fill(wanted);
    const std::string_view unread = input.Unread();
    next = unread.data();
    end = next + unread.size();
}

std::uint64_t InputWindow::OffsetOf(const char* at) const {
    return input.Offset() + static_cast<std::uint64_t>(at - input.Unread().data());
}

bool InputWindow::AtInputEnd() {
    Refill(1);
    return next == end;
}

}  // namespace vormel
