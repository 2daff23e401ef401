#include "pascal/GeneratorMessages.h"

#include "common/Console.h"
#include "common/FatalError.h"
#include "common/TextUtils.h"

TGeneratorMessages::TGeneratorMessages(std::ostream& console, TGeneratorMessageObserver* observer)
    : console_(console), observer_(observer) {}

void TGeneratorMessages::Warning(const TDataObject* element, std::string_view message) const {
    const std::string line = "Warning: " + std::string(message);
    WriteConsoleLine(console_, line);
    if (observer_ != nullptr) observer_->OnMessage(element, line);
}

void TGeneratorMessages::Fatal(const TDataObject* element, std::string_view message) const {
    const std::string line = "Fatal: " + std::string(message);
    if (observer_ != nullptr) observer_->OnMessage(element, line);
    throw FatalError(kGeneratorExitCode, line);
}

std::string DescribeElement(const TDataObject& element) {
    return LowerStr(element.GetType() + " (Tag = " + element.GetAttribute("Tag") + ", Name = \"" +
                    element.GetAttribute("Name") + "\")");
}
