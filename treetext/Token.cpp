/*
 * Empties a token, then gives it new text cut to its text field's capacity.
 */
#include "treetext/Token.h"

namespace vormel {

void SetTokenText(TToken& token, std::string_view text) {
    ClearToken(token);
    token.text.Assign(text);
}

}  // namespace vormel
