#pragma once

#include <string>

namespace vormel {

// Checks of the XML files the pictures are made of, with xmllint (Debian's
// libxml2-utils, which CI installs).

bool XmllintAvailable();

// CI sets VORMEL_REQUIRE_TOOLS: a test whose tool is missing then fails
// instead of being skipped.
bool ToolsRequired();

#define REQUIRE_TOOL(available, what)                                     \
    if (!(available)) {                                                   \
        if (ToolsRequired()) FAIL() << what << " is not installed";       \
        GTEST_SKIP() << what << " is not installed";                      \
    }
#define REQUIRE_XMLLINT() REQUIRE_TOOL(XmllintAvailable(), "xmllint (libxml2-utils)")

// xmllint's complaints about File; empty when the file is well-formed XML.
std::string XmlProblems(const std::string& fileName);

// How many times Part occurs in Text.
int Occurrences(const std::string& text, const std::string& part);

// How many groups of a drawing have the class Class, flagged or not.
int GroupsOfClass(const std::string& svg, const std::string& cssClass);

}  // namespace vormel
