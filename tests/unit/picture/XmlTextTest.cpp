#include <gtest/gtest.h>

#include <string>

#include "picture/CodePage.h"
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
    for (const char* other : {"", "1252", "koi8", "utf-8", " 866"}) EXPECT_EQ(CodePageNamed(other), std::nullopt) << other;
}

// The word "Привет" in each code page becomes the same UTF-8.
TEST(XmlTextTest, CyrillicOfEachCodePageBecomesUtf8) {
    const std::string utf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
    EXPECT_EQ(Encoded("\xCF\xF0\xE8\xE2\xE5\xF2", TextCodePage::Windows1251), utf8);
    EXPECT_EQ(Encoded("\x8F\xE0\xA8\xA2\xA5\xE2", TextCodePage::Dos866), utf8);
    EXPECT_EQ(Encoded("\xF0\xD2\xC9\xD7\xC5\xD4", TextCodePage::Koi8r), utf8);
    // Ё and ё stand apart from the other letters in every code page.
    EXPECT_EQ(Encoded("\xA8\xB8", TextCodePage::Windows1251), "\xD0\x81\xD1\x91");
    EXPECT_EQ(Encoded("\xF0\xF1", TextCodePage::Dos866), "\xD0\x81\xD1\x91");
    EXPECT_EQ(Encoded("\xB3\xA3", TextCodePage::Koi8r), "\xD0\x81\xD1\x91");
}

TEST(XmlTextTest, MarkupAndControlBytesAreEscapedOrReplaced) {
    EXPECT_EQ(Encoded("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&#39;f");
    EXPECT_EQ(Encoded(std::string("\0\t\x1F\x7F", 4)), "\xE2\x90\x80\xE2\x90\x89\xE2\x90\x9F\xE2\x90\xA1");
    EXPECT_EQ(Encoded("\x98"), "\xEF\xBF\xBD");  // undefined in code page 1251
}

// A byte reads the same alone (a text copied as it stands when all its bytes
// stand for themselves) and among bytes that need encoding.
TEST(XmlTextTest, EachByteAloneReadsAsInAnyText) {
    for (TextCodePage codePage : {TextCodePage::Windows1251, TextCodePage::Dos866, TextCodePage::Koi8r}) {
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
}

// Every byte value, in every code page, in text and in an attribute value.
TEST(XmlTextTest, EveryByteGivesWellFormedXml) {
    REQUIRE_XMLLINT();
    TempDir dir;
    for (TextCodePage codePage : {TextCodePage::Windows1251, TextCodePage::Dos866, TextCodePage::Koi8r}) {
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
