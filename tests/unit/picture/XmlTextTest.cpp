#include <gtest/gtest.h>

#include <string>

#include "common/CodePage.h"
#include "picture/XmlText.h"
#include "tests/support/TempDir.h"
#include "tests/support/XmlCheck.h"

using namespace vormel;

namespace {

std::string Encoded(std::string_view bytes, TextCodePage codePage = TextCodePage::Windows1251) {
    std::string out;
    XmlText(codePage).Append(out, bytes);
    return out;
}

std::string AllBytes() {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
    return bytes;
}

TEST(XmlTextTest, CodePageNames) {
    EXPECT_EQ(CodePageNamed("1251"), TextCodePage::Windows1251);
    EXPECT_EQ(CodePageNamed("866"), TextCodePage::Dos866);
    EXPECT_EQ(CodePageNamed("koi8-r"), TextCodePage::Koi8r);
    EXPECT_EQ(CodePageNamed("KOI8-R"), TextCodePage::Koi8r);
    EXPECT_EQ(CodePageNamed("utf-8"), TextCodePage::Utf8);
    EXPECT_EQ(CodePageNamed("UTF-8"), TextCodePage::Utf8);
    for (const char* other : {"", "1252", "koi8", "utf8", "utf-16", " 866"}) {
        EXPECT_EQ(CodePageNamed(other), std::nullopt) << other;
    }
}

// UTF-8 texts pass as they stand; a byte that is no part of a well-formed
// character that XML allows becomes U+FFFD, and the bytes after it are read
// afresh.
TEST(XmlTextTest, Utf8PassesThroughAndAnyOtherByteIsReplaced) {
    const auto replaced = [](std::size_t bytes) {
        std::string text;
        for (std::size_t i = 0; i < bytes; ++i) text += "\xEF\xBF\xBD";
        return text;
    };
    struct Case {
        std::string bytes;
        std::string expected;
    };
    const Case cases[] = {
        {"\xD0\x81\xD0\xB6 & \xE2\x82\xAC < \xF0\x9F\x98\x80",
         "\xD0\x81\xD0\xB6 &amp; \xE2\x82\xAC &lt; \xF0\x9F\x98\x80"},
        {"\xEF\xBF\xBD\xF4\x8F\xBF\xBF", "\xEF\xBF\xBD\xF4\x8F\xBF\xBF"},  // U+FFFD and the last code point
        {"a\x80z", "a" + replaced(1) + "z"},                               // a lone continuation byte
        {"\xC0\xAF", replaced(2)},                                         // the overlong form of '/'
        {"\xE0\x80\xAF", replaced(3)},                                     // likewise in three bytes
        {"\xED\xA0\x80", replaced(3)},                                     // a surrogate
        {"\xF4\x90\x80\x80", replaced(4)},                                 // beyond U+10FFFF
        {"\xEF\xBF\xBE\xEF\xBF\xBF", replaced(6)},                         // U+FFFE and U+FFFF: not in XML
        {"\xD0", replaced(1)},                                             // cut short at the end
        {"\xE2\x82x", replaced(2) + "x"},                                  // cut short by ASCII
        {"\xFF\x01", replaced(1) + "\xE2\x90\x81"},                        // and a control byte
    };
    for (const Case& c : cases) EXPECT_EQ(Encoded(c.bytes, TextCodePage::Utf8), c.expected) << c.bytes;
}

// A byte reads the same alone (a text copied as it stands when all its bytes
// stand for themselves) and among bytes that need encoding.
TEST(XmlTextTest, EachByteAloneReadsAsInAnyText) {
    for (TextCodePage codePage :
         {TextCodePage::Windows1251, TextCodePage::Dos866, TextCodePage::Koi8r, TextCodePage::Utf8}) {
        std::string oneByOne;
        for (const char byte : AllBytes()) oneByOne += Encoded(std::string_view(&byte, 1), codePage);
        EXPECT_EQ(oneByOne, Encoded(AllBytes(), codePage));
    }
    std::string out = "kept ";
    XmlText(TextCodePage::Windows1251).Append(out, "I := I + 1");
    EXPECT_EQ(out, "kept I := I + 1");
}

TEST(XmlTextTest, ClippedTextEndsInAnEllipsisWithinTheCount) {
    const XmlText text(TextCodePage::Windows1251);
    struct Case {
        std::string bytes;
        std::size_t max;
        std::string expected;
    };
    const Case cases[] = {
        {"abcdef", 6, "abcdef"}, {"abcdef", 4, "abc\xE2\x80\xA6"}, {"abcdef", 1, "\xE2\x80\xA6"},
        {"abcdef", 0, ""},       {"a<b", 2, "a\xE2\x80\xA6"},     {"\xC0\xC1\xC2", 2, "\xD0\x90\xE2\x80\xA6"},
    };
    for (const Case& c : cases) {
        std::string out;
        text.AppendClipped(out, c.bytes, c.max);
        EXPECT_EQ(out, c.expected) << c.bytes << " " << c.max;
    }
    // In UTF-8 the count is of characters, and a character is never cut.
    const XmlText utf8(TextCodePage::Utf8);
    const Case utf8Cases[] = {
        {"\xD0\x81\xD0\xB6\xD0\xB8", 3, "\xD0\x81\xD0\xB6\xD0\xB8"},
        {"\xD0\x81\xD0\xB6\xD0\xB8", 2, "\xD0\x81\xE2\x80\xA6"},
        {"\xF0\x9F\x98\x80\xFFz", 3, "\xF0\x9F\x98\x80\xEF\xBF\xBDz"},
        {"\xF0\x9F\x98\x80\xFFzz", 3, "\xF0\x9F\x98\x80\xEF\xBF\xBD\xE2\x80\xA6"},
    };
    for (const Case& c : utf8Cases) {
        std::string out;
        utf8.AppendClipped(out, c.bytes, c.max);
        EXPECT_EQ(out, c.expected) << c.bytes << " " << c.max;
    }
}

// Every byte value, in every code page, in text and in an attribute value.
TEST(XmlTextTest, EveryByteGivesWellFormedXml) {
    REQUIRE_XMLLINT();
    TempDir dir;
    for (TextCodePage codePage :
         {TextCodePage::Windows1251, TextCodePage::Dos866, TextCodePage::Koi8r, TextCodePage::Utf8}) {
        const std::string text = Encoded(AllBytes(), codePage);
        const std::string file = dir.File("bytes.xml");
        WriteFileBytes(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<t a=\"" + text + "\" b='" + text + "'>" +
                                 text + "</t>\n");
        EXPECT_EQ(XmlProblems(file), "");
    }
}

TEST(XmlTextTest, Numbers) {
    for (long long value : {0LL, -32768LL, 65534LL, -9223372036854775807LL - 1}) {
        std::string out = "x";
        AppendNumber(out, value);
        EXPECT_EQ(out, "x" + std::to_string(value));
    }
}

}  // namespace
