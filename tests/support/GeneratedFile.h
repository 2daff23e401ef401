#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vormel {

// What every generated file shares: the generator's signature line at the
// top, and the box that opens every Pascal program.

// The signature, without its comment marks.
inline constexpr std::string_view kGeneratorSignature =
    "TCodeGenerator/Vormel version 0.00 alpha by Orlan [27-11-00]";

// The first bytes of a file written with line comments (// ...): an empty
// line, the signature and the warning not to edit it; and its last line.
inline const std::string kLineCommentHeader =
    "\r\n// " + std::string(kGeneratorSignature) + "\r\n// Do not edit manually.\r\n";
inline constexpr std::string_view kLineCommentTrailer = "// End of file.\r\n";

// The first lines of a Pascal program, up to the empty line after
// "uses Args;": an empty line, then the box with ProjectLines (framed lines,
// 57 characters each) followed by the code and copyright lines.
std::vector<std::string> PascalProgramHead(const std::vector<std::string>& projectLines);

}  // namespace vormel
