#pragma once

#include <ostream>
#include <string_view>

namespace vormel {

// Every console line of the programs ends with CR LF.
inline void WriteConsoleLine(std::ostream& out, std::string_view text) {
    out << text << "\r\n";
}

}  // namespace vormel
