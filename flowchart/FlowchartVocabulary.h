#pragma once

#include <string_view>

namespace vormel {

// The words of the contract between the converter, which builds object trees
// from project files, and the generator, which reads them: the type names of
// the objects, their attribute names, the stems of numbered attributes and
// the generator's own marks. Type and attribute names are compared with ASCII
// case ignored.

// Object types, from the root down.
inline constexpr std::string_view kProjectType = "Kelbon Project File";
inline constexpr std::string_view kPageType = "Page";
inline constexpr std::string_view kBlockType = "Block";
inline constexpr std::string_view kProcessType = "Process";
inline constexpr std::string_view kConditionType = "Condition";
inline constexpr std::string_view kEntryType = "Entry";
inline constexpr std::string_view kExitType = "Exit";
inline constexpr std::string_view kConstantsType = "Constants";
inline constexpr std::string_view kVariablesType = "Variables";
inline constexpr std::string_view kCommentType = "Comment";
inline constexpr std::string_view kConnectorType = "Connector";

// The project's attributes.
inline constexpr std::string_view kVersionAttribute = "Version";
inline constexpr std::string_view kProjectVersion = "1.0";  // the value of Version
inline constexpr std::string_view kDateAttribute = "Date";
inline constexpr std::string_view kFileAttribute = "File";
inline constexpr std::string_view kPagesAttribute = "Pages";
inline constexpr std::string_view kAuthorAttribute = "Author";
inline constexpr std::string_view kCodeAttribute = "Code";

// A page's attributes besides its name.
inline constexpr std::string_view kVisibleAttribute = "Visible";
inline constexpr std::string_view kPositionAttribute = "Position";

// The attributes of elements (Name also names projects and pages).
inline constexpr std::string_view kNameAttribute = "Name";
inline constexpr std::string_view kTagAttribute = "Tag";
inline constexpr std::string_view kTopAttribute = "Top";
inline constexpr std::string_view kLeftAttribute = "Left";
inline constexpr std::string_view kHeightAttribute = "Height";
inline constexpr std::string_view kWidthAttribute = "Width";
inline constexpr std::string_view kArrowXAttribute = "ArrowX";
inline constexpr std::string_view kArrowYAttribute = "ArrowY";

// A connector's attributes: it leads from the element tagged TagStart to the
// one tagged TagEnd.
inline constexpr std::string_view kTopLeftAttribute = "TopLeft";
inline constexpr std::string_view kTagStartAttribute = "TagStart";
inline constexpr std::string_view kTagEndAttribute = "TagEnd";
inline constexpr std::string_view kTopStartAttribute = "TopStart";
inline constexpr std::string_view kTopEndAttribute = "TopEnd";
inline constexpr std::string_view kKneesAttribute = "Knees";

// Numbered attributes: a count attribute and items named by a stem and a
// 0-based number ("Strings" = 2, "String0", "String1").
inline constexpr std::string_view kStringsCount = "Strings";
inline constexpr std::string_view kStringStem = "String";
inline constexpr std::string_view kInputsCount = "Inputs";
inline constexpr std::string_view kInputStem = "Input";
inline constexpr std::string_view kOutputsCount = "Outputs";
inline constexpr std::string_view kOutputStem = "Output";
// The fields of a connector's knees, counted by Knees ("Left0", "Top0", ...).
inline constexpr std::string_view kKneeLeftStem = "Left";
inline constexpr std::string_view kKneeTopStem = "Top";
inline constexpr std::string_view kKneeRightStem = "Right";
inline constexpr std::string_view kKneeBottomStem = "Bottom";
inline constexpr std::string_view kKneeTypeStem = "Type";

// What the generator adds to the elements it works on: the label of an
// element with more than one input, and the mark of an element already
// written as a statement.
inline constexpr std::string_view kLabelMark = "__Label";
inline constexpr std::string_view kProcessedMark = "__Processed";

}  // namespace vormel
