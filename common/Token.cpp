/*
 * Empties a token, or empties it and gives it only a text.
 */
#include "Token.h"

void ClearToken(TToken& token) {
    token.Kind = tkAny;
    token.IntValue = 0;
    token.Text.Clear();
    token.Quotes.Clear();
}

void SetTokenText(TToken& token, std::string_view text) {
    ClearToken(token);
    token.Text.Assign(text);
}
