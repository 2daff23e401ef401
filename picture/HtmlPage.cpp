#include "picture/HtmlPage.h"

#include "common/CodeGenerator.h"
#include "flowchart/FlowchartVocabulary.h"
#include "picture/ListDrawing.h"

namespace vormel {

namespace {

constexpr std::size_t kFileBuffer = 1 << 16;

constexpr std::string_view kPageStyle =
    "body{font-family:sans-serif;margin:1em 2em;color:#111}"
    "section{margin:2em 0}"
    "ol.messages li.fatal a{color:#d00000;font-weight:bold}"
    "ol.messages li.warning a{color:#8a5a00}"
    "h2.flagged.fatal{color:#d00000}"
    "h2.flagged.warning{color:#8a5a00}"
    "a.badge{color:#fff;font-size:0.6em;padding:0 0.4em;border-radius:0.4em;text-decoration:none;"
    "vertical-align:middle}"
    "a.badge.fatal{background:#d00000}"
    "a.badge.warning{background:#c07800}";

}  // namespace

HtmlPage::HtmlPage(const std::string& fileName, const XmlText& text, const PictureMessages& messages,
                   const CallIndex& calls)
    : fileName_(fileName), file_(fileName, kFileBuffer), text_(text), messages_(messages), calls_(calls) {}

void HtmlPage::WriteHead(const TDataObject* project) {
    const std::string name = project != nullptr ? project->GetAttribute(kNameAttribute) : std::string();
    out_ += "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\n<head>\n"
            "<meta charset=\"utf-8\"/>\n<title>";
    text_.Append(out_, name);
    out_ += " - flowcharts</title>\n<style>";
    out_ += kPageStyle;
    out_ += ListDrawing::StyleSheet();
    out_ += "</style>\n</head>\n<body>\n<h1>Project ";
    text_.Append(out_, name);
    out_ += "</h1>\n";
    if (project != nullptr) {
        out_ += "<p>Author: ";
        text_.Append(out_, project->GetAttribute(kAuthorAttribute));
        out_ += "<br/>Date: ";
        text_.Append(out_, project->GetAttribute(kDateAttribute));
        out_ += "</p>\n";
        WriteContents(*project);
    }
    WriteMessages();
    Flush();
}

void HtmlPage::WriteContents(const TDataObject& project) {
    out_ += "<h2>Lists</h2>\n";
    if (project.ChildCount() == 0) {
        out_ += "<p>The project has no lists.</p>\n";
        return;
    }
    // Each entry reads as the list's heading does.
    out_ += "<ul class=\"contents\">\n";
    for (int i = 0; i < project.ChildCount(); ++i) {
        out_ += "<li><a href=\"#" + PictureMessages::ListAnchor(i) + "\">";
        WriteListName(*project.Child(i), i);
        out_ += "</a></li>\n";
        if (out_.size() >= kFileBuffer) Flush();
    }
    out_ += "</ul>\n";
}

// Numbered as the badges in the drawings number them.
void HtmlPage::WriteMessages() {
    out_ += "<h2>Messages</h2>\n";
    if (messages_.All().empty()) {
        out_ += "<p>No messages.</p>\n";
        return;
    }
    out_ += "<ol class=\"messages\">\n";
    for (std::size_t i = 0; i < messages_.All().size(); ++i) {
        const PictureMessages::Message& message = messages_.All()[i];
        out_ += "<li id=\"" + PictureMessages::MessageAnchor(static_cast<int>(i)) + "\" class=\"";
        out_ += PictureMessages::Severity(message.line);
        out_ += "\">";
        if (!message.anchor.empty()) out_ += "<a href=\"#" + message.anchor + "\">";
        text_.Append(out_, message.line);
        if (!message.anchor.empty()) out_ += "</a>";
        out_ += "</li>\n";
        if (out_.size() >= kFileBuffer) Flush();
    }
    out_ += "</ol>\n";
}

void HtmlPage::WriteList(const TDataObject& list, int index, const DrawnList& drawn) {
    out_ += "<section id=\"" + PictureMessages::ListAnchor(index) + "\">\n";
    WriteHeading(list, index);
    if (list.GetParent() != nullptr) WriteCallers(*list.GetParent(), index);
    Flush();
    const auto linkTarget = [](int callee) { return "#" + PictureMessages::ListAnchor(callee); };
    WriteLinked(drawn, 0, drawn.svg.size(), linkTarget, [this](std::string_view part) { file_.Write(part); });
    out_ += "</section>\n";
}

// A message about the list as a whole colours its heading and adds its
// badge.
void HtmlPage::WriteHeading(const TDataObject& list, int index) {
    const std::vector<int>* about = messages_.About(&list);
    if (about == nullptr) {
        out_ += "<h2>";
        WriteListName(list, index);
        out_ += "</h2>\n";
        return;
    }
    out_ += "<h2 class=\"flagged ";
    out_ += messages_.WorstOf(*about);
    out_ += "\">";
    WriteListName(list, index);
    for (const int message : *about) {
        out_ += " <a class=\"badge ";
        out_ += PictureMessages::Severity(messages_.All()[static_cast<std::size_t>(message)].line);
        out_ += "\" href=\"#" + PictureMessages::MessageAnchor(message) + "\">";
        AppendNumber(out_, PictureMessages::Number(message));
        out_ += "</a>";
    }
    out_ += "</h2>\n";
}

void HtmlPage::WriteCallers(const TDataObject& project, int index) {
    const std::span<const CallIndex::Caller> callers = calls_.CallersOf(index);
    if (callers.empty()) return;
    out_ += "<p class=\"callers\">Called from ";
    for (std::size_t i = 0; i < callers.size(); ++i) {
        if (i > 0) out_ += ", ";
        const CallIndex::Caller& caller = callers[i];
        out_ += "<a href=\"#" + PictureMessages::ElementAnchor(caller.list, caller.child) + "\">";
        WriteListName(*project.Child(caller.list), caller.list);
        out_ += "</a>";
        if (out_.size() >= kFileBuffer) Flush();
    }
    out_ += "</p>\n";
}

void HtmlPage::WriteListName(const TDataObject& list, int index) {
    out_ += "List ";
    AppendNumber(out_, index);
    out_ += ": ";
    text_.Append(out_, list.GetAttribute(kNameAttribute));
}

void HtmlPage::Finish() {
    out_ += "</body>\n</html>\n";
    Flush();
    file_.Close();
    if (file_.Status() != 0) TCodeGenerator::ThrowWriteFailure(fileName_, file_.ErrorNumber());
}

void HtmlPage::Flush() {
    file_.Write(out_);
    out_.clear();
}

}  // namespace vormel
