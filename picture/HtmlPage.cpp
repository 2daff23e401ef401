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
    "ul.messages li.fatal a{color:#d00000;font-weight:bold}"
    "ul.messages li.warning a{color:#8a5a00}";

bool IsFatal(std::string_view line) { return line.substr(0, 6) == "Fatal:"; }

}  // namespace

HtmlPage::HtmlPage(const std::string& fileName, const XmlText& text)
    : fileName_(fileName), file_(fileName, kFileBuffer), text_(text) {}

void HtmlPage::WriteHead(const TDataObject* project, const PictureMessages& messages) {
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
    WriteMessages(messages);
    Flush();
}

void HtmlPage::WriteContents(const TDataObject& project) {
    out_ += "<h2>Lists</h2>\n";
    if (project.ChildCount() == 0) {
        out_ += "<p>The project has no lists.</p>\n";
        return;
    }
    out_ += "<ol start=\"0\" class=\"contents\">\n";
    for (int i = 0; i < project.ChildCount(); ++i) {
        out_ += "<li><a href=\"#" + PictureMessages::ListAnchor(i) + "\">";
        text_.Append(out_, project.Child(i)->GetAttribute(kNameAttribute));
        out_ += "</a></li>\n";
        if (out_.size() >= kFileBuffer) Flush();
    }
    out_ += "</ol>\n";
}

void HtmlPage::WriteMessages(const PictureMessages& messages) {
    out_ += "<h2>Messages</h2>\n";
    if (messages.All().empty()) {
        out_ += "<p>No messages.</p>\n";
        return;
    }
    out_ += "<ul class=\"messages\">\n";
    for (const PictureMessages::Message& message : messages.All()) {
        out_ += IsFatal(message.line) ? "<li class=\"fatal\">" : "<li class=\"warning\">";
        if (!message.anchor.empty()) out_ += "<a href=\"#" + message.anchor + "\">";
        text_.Append(out_, message.line);
        if (!message.anchor.empty()) out_ += "</a>";
        out_ += "</li>\n";
        if (out_.size() >= kFileBuffer) Flush();
    }
    out_ += "</ul>\n";
}

void HtmlPage::WriteList(const TDataObject& list, int index, std::string_view svg) {
    out_ += "<section id=\"" + PictureMessages::ListAnchor(index) + "\">\n<h2>";
    WriteListName(list, index);
    out_ += "</h2>\n";
    Flush();
    file_.Write(svg);
    out_ += "</section>\n";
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
