#include "pascal/ElementText.h"

#include <cstdint>
#include <string>

#include "pascal/NumberedAttributes.h"
#include "common/TextUtils.h"
#include "tree/FlowchartVocabulary.h"

namespace vormel {

int ShortCount(const TDataObject& element, std::string_view countName) {
    return static_cast<std::int16_t>(StrToInt(element.GetAttribute(countName)));
}

void WriteElementLines(TCodeGenerator& out, const TDataObject& element, std::string_view indent) {
    const int count = ShortCount(element, kStringsCount);
    const NumberedAttributes lines(element, kStringStem);
    for (int i = 0; i < count; ++i) {
        out.WriteText(indent);
        out.WriteLine(lines.Value(i));
    }
}

}  // namespace vormel
