/*
 * Builds the fixed opening of a generated Pascal program as a list of lines. These are an empty
 * first line, the top of the comment box, the caller's project lines, then the closing lines of
 * the box, the directives and the uses clause.
 */
#include "tests/support/GeneratedFile.h"

namespace vormel {

std::vector<std::string> PascalProgramHead(const std::vector<std::string>& projectLines) {
    std::vector<std::string> lines = {
        "",
        "{*******************************************************}",
        "{                                                       }",
    };
    // The project lines go in unchanged; framing them to the box width is left to the caller.
    lines.insert(lines.end(), projectLines.begin(), projectLines.end());
    const std::vector<std::string> boxEnd = {
        "{       Code: TPascalCodeGenerator 0.00 alpha           }",
        "{                                                       }",
        "{       Copyright (c) 2000 Orlan.                       }",
        "{       All rights reserved.                            }",
        "{                                                       }",
        "{*******************************************************}",
        "",
        "{$Ifdef Win32} {$AppType Console}",
        "",
        "uses Args;",
        "",
    };
    lines.insert(lines.end(), boxEnd.begin(), boxEnd.end());
    return lines;
}

}  // namespace vormel
