#include "pascal/GeneratorMessages.h"

#include "common/Console.h"
#include "common/FatalError.h"
#include "common/TextUtils.h"
#include "flowchart/FlowchartVocabulary.h"

namespace vormel {

GeneratorMessages::GeneratorMessages(std::ostream& console, GeneratorMessageObserver* observer)
    : console_(console), observer_(observer) {}

void GeneratorMessages::Warning(const TDataObject* element, std::string_view message) const {
    const std::string line = "Warning: " + std::string(message);
    WriteConsoleLine(console_, line);
    if (observer_ != nullptr) observer_->OnMessage(element, line);
}

void GeneratorMessages::Fatal(const TDataObject* element, std::string_view message) const {
    const std::string line = "Fatal: " + std::string(message);
    if (observer_ != nullptr) observer_->OnMessage(element, line);
    throw FatalError(kGeneratorExitCode, line);
}

std::string DescribeElement(const TDataObject& element) {
    return LowerStr(element.GetType() + " (Tag = " + element.GetAttribute(kTagAttribute) + ", Name = \"" +
                    element.GetAttribute(kNameAttribute) + "\")");
}

}  // namespace vormel
