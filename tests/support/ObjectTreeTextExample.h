#pragma once

#include <string>

#include "tests/support/GeneratedFile.h"

namespace vormel {

// A project of one page holding one entry, written as object tree text in
// its canonical form: 26 lines, each ending with CR LF.
inline const std::string kObjectTreeTextExample =
    kLineCommentHeader +
    "\r\n"
    "type = \"Kelbon Project File\"\r\n"
    "attributes = (\r\n"
    "  Version = \"1.0\"\r\n"
    "  Name = \"demo\"\r\n"
    "  File = \"C:\\\\WORK\\\\DEMO.PRO\"\r\n"
    ")\r\n"
    "\r\n"
    "object = (\r\n"
    "  type = \"Page\"\r\n"
    "  attributes = (\r\n"
    "    Name = \"Main \\\"A\\\"\"\r\n"
    "  )\r\n"
    "\r\n"
    "  object = (\r\n"
    "    type = \"Entry\"\r\n"
    "    attributes = (\r\n"
    "      Tag = \"7\"\r\n"
    "    )\r\n"
    "  )\r\n"
    ")\r\n"
    "\r\n"
    "// End of file.\r\n";

}  // namespace vormel
