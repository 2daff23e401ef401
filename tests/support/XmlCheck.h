#pragma once

#include <string>

#include "tests/support/RequiredTool.h"

namespace vormel {

// Checks of the XML files the pictures are made of, with xmllint (Debian's
// libxml2-utils, which CI installs).

bool XmllintAvailable();

#define REQUIRE_XMLLINT() REQUIRE_TOOL(::vormel::XmllintAvailable(), "xmllint (libxml2-utils)")

// xmllint's complaints about File; empty when the file is well-formed XML.
std::string XmlProblems(const std::string& fileName);

// How many times Part occurs in Text.
int Occurrences(const std::string& text, const std::string& part);

// How many groups of a drawing have the class Class, flagged or not, calls
// or not.
int GroupsOfClass(const std::string& svg, const std::string& cssClass);

}  // namespace vormel
