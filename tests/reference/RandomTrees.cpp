/*
 * Builds test inputs for the tree reader. RandomTree makes a random TDataObject tree, and
 * RandomSpelling writes one well-formed text for it with random spacing, comments, keyword case
 * and escape spellings. RandomlyEdited then damages such a text with a few byte edits. Every
 * choice comes from the one std::mt19937 passed in, so the same seed gives the same input. The
 * spelling walks the tree with an explicit stack, so deep trees cost no recursion here.
 */
#include "tests/reference/RandomTrees.h"

#include <cctype>
#include <string_view>
#include <vector>

namespace vormel {

namespace {

// LIMIT must be positive; the result lies in 0 to LIMIT - 1.
int Below(std::mt19937& random, int limit) { return static_cast<int>(random() % static_cast<unsigned>(limit)); }
bool OneIn(std::mt19937& random, int n) { return Below(random, n) == 0; }

template <std::size_t N>
std::string_view Pick(std::mt19937& random, const std::string_view (&choices)[N]) {
    return choices[static_cast<std::size_t>(Below(random, N))];
}

std::string RandomIdentifier(std::mt19937& random) {
    static const std::string_view kNames[] = {"Name", "Tag", "type", "OBJECT", "attributes", "String0", "_x1"};
    // Two times in three this returns a fixed name, some of them spelled like keywords, which the
    // reader accepts as attribute names. Otherwise it builds a random one.
    if (!OneIn(random, 3)) return std::string(Pick(random, kNames));
    constexpr std::string_view kFirst = "ABCXYZabcxyz_";
    constexpr std::string_view kRest = "ABCXYZabcxyz_0189";
    // One name in 40 is exactly 255 bytes long, the most a token keeps.
    const int length = OneIn(random, 40) ? 255 : 1 + Below(random, 12);
    std::string name(1, kFirst[static_cast<std::size_t>(Below(random, static_cast<int>(kFirst.size())))]);
    while (static_cast<int>(name.size()) < length) {
        name += kRest[static_cast<std::size_t>(Below(random, static_cast<int>(kRest.size())))];
    }
    return name;
}

// Mostly text, with the bytes that need care: quotes, backslashes, control
// characters, line ends, bytes of 126 and above.
std::string RandomValue(std::mt19937& random) {
    static const std::string_view kPieces[] = {"Main", " ", "x := 1", "\"", "\\", "'", "\r\n", "\n", "\r",
                                                "\t", "~", "\x7F", "\xC0\xFF", std::string_view("\0", 1), "0x1F",
                                                "12", "//", "/*", "*/", "<-", "=", "(", ")"};
    // Pieces are joined past LENGTH and then cut, so a piece such as CR LF may be split at the
    // end.
    const int length = OneIn(random, 30) ? 255 : Below(random, 24);
    std::string value;
    while (static_cast<int>(value.size()) < length) value += Pick(random, kPieces);
    return value.substr(0, static_cast<std::size_t>(length));
}

// What may stand between two tokens: nothing, blanks, line ends, comments.
std::string RandomSpace(std::mt19937& random, bool needed) {
    // The reader skips every piece here: '~', NUL and bytes of 126 and up count as blanks there,
    // and the rest are comments or line ends.
    static const std::string_view kSpaces[] = {" ", "  ", "\t", "\r\n", "\n", "\r", "\n\r", "~", "\x80\xFF",
                                               std::string_view("\0", 1), "/* a comment */", "/**/", "/* **/",
                                               "// to the end\r\n", "//\n", "<- an arrow\r", "<-\n"};
    std::string space = needed ? " " : "";
    // Half the time nothing is added; otherwise one to three pieces.
    const int pieces = OneIn(random, 2) ? 0 : 1 + Below(random, 3);
    for (int i = 0; i < pieces; ++i) space += Pick(random, kSpaces);
    return space;
}

// A keyword, written in small letters, with some of them made capitals.
std::string RandomCase(std::string word, std::mt19937& random) {
    for (char& c : word) {
        // This works only for lowercase letters, and every keyword passed here is lowercase.
        if (OneIn(random, 2)) c = static_cast<char>(c - 'a' + 'A');
    }
    return word;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// One byte of a quoted value in one of the spellings that stand for it.
// Next is the byte that follows it (code 0 at the end), so that a number
// does not run into it.
std::string SpelledByte(char c, char next, bool last, std::mt19937& random) {
    const auto code = static_cast<unsigned char>(c);
    // A decimal escape may end only where no digit follows, and a hex escape only where no hex
    // digit follows, because the reader takes the whole run.
    const bool numberMayEnd = last || !IsDigit(next);
    const bool hexMayEnd = last || !IsHexDigit(next);
    switch (Below(random, 6)) {
        case 0:
            // The reader keeps the low 8 bits, so 'A' (65) may be written \65, \321 or \577.
            if (numberMayEnd) return "\\" + std::to_string(code + 256 * Below(random, 3));
            break;
        case 1:
            if (hexMayEnd) {
                static const char* const kHex = "0123456789abcdef";
                return std::string("\\x") + kHex[code >> 4] + kHex[code & 15];
            }
            break;
        case 2: {
            constexpr std::string_view kLetters = "\n\r\t\b";
            constexpr std::string_view kKeys = "nrtb";
            if (const std::size_t key = kLetters.find(c); key != std::string_view::npos) {
                // The reader lowers the key, so the capital works too; kKeys[key] - 32 is that
                // capital.
                return std::string("\\") + (OneIn(random, 2) ? kKeys[key] : static_cast<char>(kKeys[key] - 32));
            }
            // A double quote may also be written doubled.
            if (c == '"') return "\"\"";
            break;
        }
        case 3: {
            // A backslash before a character that starts no escape stands
            // for that character.
            constexpr std::string_view kSpecial = "nNrRtTbBx0123456789";
            if (kSpecial.find(c) == std::string_view::npos) return std::string("\\") + c;
            break;
        }
        default: break;
    }
    // This is the fallback, also for the two cases in six that choose no escape. Quote and
    // backslash must be escaped, and every other byte stands as it is.
    if (c == '"' || c == '\\') return std::string("\\") + c;
    return std::string(1, c);
}

std::string SpelledString(std::string_view value, std::mt19937& random) {
    std::string text = "\"";
    for (std::size_t i = 0; i < value.size(); ++i) {
        const bool last = i + 1 == value.size();
        text += SpelledByte(value[i], last ? '\0' : value[i + 1], last, random);
    }
    return text + "\"";
}

}  // namespace

std::unique_ptr<TDataObject> RandomTree(std::mt19937& random, int objects) {
    auto root = std::make_unique<TDataObject>();
    std::vector<TDataObject*> all{root.get()};
    // Deep trees come from attaching mostly to the latest object, flat ones
    // from attaching anywhere.
    const bool deep = OneIn(random, 3);
    for (int i = 1; i < objects; ++i) {
        // In a deep tree the newest object is the parent three times in four; otherwise any object
        // may be.
        const int parentIndex = deep && !OneIn(random, 4) ? static_cast<int>(all.size()) - 1
                                                          : Below(random, static_cast<int>(all.size()));
        auto child = std::make_unique<TDataObject>();
        TDataObject* added = child.get();
        all[static_cast<std::size_t>(parentIndex)]->AddChild(std::move(child));
        all.push_back(added);
    }
    for (TDataObject* object : all) {
        // One object in four has no type. Otherwise half get Process and the rest a random value,
        // which may be empty.
        if (!OneIn(random, 4)) object->SetType(OneIn(random, 2) ? "Process" : RandomValue(random));
        // One object in four gets no attributes; the others get 0 to 7.
        const int attributes = OneIn(random, 4) ? 0 : Below(random, 8);
        for (int i = 0; i < attributes; ++i) object->AddAttribute(RandomIdentifier(random), RandomValue(random));
    }
    return root;
}

std::string RandomSpelling(const TDataObject& root, std::mt19937& random) {
    std::string text = RandomSpace(random, false);
    const auto token = [&text, &random](std::string_view spelled) {
        text += spelled;
        text += RandomSpace(random, false);
    };
    // An identifier or a keyword must not run into the one before it.
    const auto name = [&](std::string_view word) {
        // If the text so far ends in a letter, digit or '_', a blank keeps the next word from
        // joining it.
        if (!text.empty() && (std::isalnum(static_cast<unsigned char>(text.back())) || text.back() == '_')) text += ' ';
        token(word);
    };
    const auto keyword = [&](std::string_view word) { name(RandomCase(std::string(word), random)); };
    // The body of each object, then its ")" once its children are done.
    struct Level {
        const TDataObject* object;
        int nextChild;
    };
    const auto head = [&](const TDataObject& object) {
        // An empty type is not written at all.
        if (!object.TypeView().empty()) {
            keyword("type");
            token("=");
            token(SpelledString(object.TypeView(), random));
        }
        // With no attributes, an empty attribute list is still written one time in five.
        if (object.AttributeCount() == 0 && !OneIn(random, 5)) return;
        keyword("attributes");
        token("=");
        token("(");
        for (int i = 0; i < object.AttributeCount(); ++i) {
            name(object.AttributeName(i));
            token("=");
            token(SpelledString(object.AttributeValue(i), random));
        }
        token(")");
    };
    std::vector<Level> stack{{&root, 0}};
    // The root is written bare, without object = ( ... ), and so never gets a closing parenthesis.
    head(root);
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.nextChild < level.object->ChildCount()) {
            const TDataObject* child = level.object->Child(level.nextChild++);
            keyword("object");
            token("=");
            token("(");
            // The child's type and attributes are written now; its own children follow on later
            // rounds.
            head(*child);
            stack.push_back({child, 0});
        } else {
            stack.pop_back();
            // Closes a child once all its children are written. Popping the root writes nothing.
            if (!stack.empty()) token(")");
        }
    }
    return text;
}

std::string RandomlyEdited(std::string text, std::mt19937& random) {
    // Bytes that upset the reader: quotes, escapes, comment openers, hex prefixes, a number above
    // 2147483647, line ends and a keyword.
    static const std::string_view kBytes[] = {"\"", "\\", "(", ")", "=", "/", "*", "<", "-", "`", "0", "0x",
                                              "$", "9999999999", "\r", "\n", "type", "x", "'", "\\x", "\\9"};
    const int edits = 1 + Below(random, 3);
    // One to three edits, each at a random spot inside the text, stopping early once the text is
    // empty.
    for (int i = 0; i < edits && !text.empty(); ++i) {
        const auto at = static_cast<std::size_t>(Below(random, static_cast<int>(text.size())));
        switch (Below(random, 4)) {
            // Deletes 1 to 4 bytes, or fewer at the end of the text.
            case 0: text.erase(at, 1 + static_cast<std::size_t>(Below(random, 4))); break;
            case 1: text.insert(at, Pick(random, kBytes)); break;
            // Duplicates up to 19 bytes from the spot, inserting the copy in front of them.
            case 2: text.insert(at, text.substr(at, static_cast<std::size_t>(Below(random, 20)))); break;
            // Cuts the text off at the spot.
            default: text.resize(at); break;
        }
    }
    return text;
}

}  // namespace vormel
