#include "treetext/Token.h"

void SetTokenText(TToken& token, std::string_view text) {
    ClearToken(token);
    token.Text.Assign(text);
}
