/*
 * Routes warnings and fatal lines either into held storage or to the console and the observer; a
 * fatal one throws FatalError with exit code 255 after being routed.
 */
#include "pascal/GeneratorMessages.h"

#include "common/Console.h"
#include "common/FatalError.h"
#include "common/TextUtils.h"
#include "flowchart/FlowchartVocabulary.h"

namespace vormel {

GeneratorMessages::GeneratorMessages(std::ostream& console, GeneratorMessageObserver* observer)
    : console_(&console), observer_(observer) {}

GeneratorMessages::GeneratorMessages(HeldMessages& held) : held_(&held) {}

void GeneratorMessages::Warning(const TDataObject* element, std::string_view message) const {
    Send(element, "Warning: " + std::string(message), false);
}

void GeneratorMessages::Fatal(const TDataObject* element, std::string_view message) const {
    const std::string line = "Fatal: " + std::string(message);
    Send(element, line, true);
    // Thrown after Send, so the line is held or observed first.
    throw FatalError(kGeneratorExitCode, line);
}

void GeneratorMessages::Deliver(HeldMessages& held) const {
    // Sent in their order through this object's own route.
    for (const HeldMessages::Message& message : held.messages_)
        Send(message.element, message.line, message.fatal);
    // Cleared so the same messages are not delivered twice.
    held.messages_.clear();
}

void GeneratorMessages::Send(const TDataObject* element, const std::string& line, bool fatal) const {
    if (held_ != nullptr) {
        held_->messages_.push_back({element, line, fatal});
        return;
    }
    // Fatal lines are left to whoever catches the FatalError.
    if (!fatal) WriteConsoleLine(*console_, line);
    if (observer_ != nullptr) observer_->OnMessage(element, line);
}

std::string DescribeElement(const TDataObject& element) {
    return LowerStr(element.GetType() + " (Tag = " + element.GetAttribute(kTagAttribute) + ", Name = \"" +
                    element.GetAttribute(kNameAttribute) + "\")");
}

}  // namespace vormel
