/*
 * Writes the viewer page to its file in one pass: WriteHead first, then WriteList for each list,
 * then Finish. Most markup is gathered in out_ and handed to file_ by Flush, either at the end of
 * a step or once out_ reaches kFileBuffer bytes. A drawing's SVG and a list's program data go to
 * file_ directly and are never copied into out_, so out_ is flushed just before each of them to
 * keep the page in order. Text taken from the tree passes through text_.Append before it reaches
 * the page.
 */
#include "picture/HtmlPage.h"

#include <algorithm>

#include "common/CodeGenerator.h"
#include "flowchart/FlowchartVocabulary.h"
#include "picture/ListDrawing.h"
#include "picture/ViewerFiles.h"

namespace vormel {

namespace {

// This is both the write buffer of file_ and the size at which the loops below hand out_ to the
// file. That keeps out_ near one buffer whatever the number of lists, messages or callers.
constexpr std::size_t kFileBuffer = 1 << 16;

// The width or height attribute of a drawing's <svg> element (the
// drawing's own numbers, each an int), 0 where missing.
long long SvgAttribute(std::string_view svg, std::string_view name) {
    // Digits past this cap no longer raise the value, so a run of digits of any length cannot
    // overflow. The largest value ever computed is 2^40 * 10 + 9.
    constexpr long long kLargest = 1LL << 40;
    // Only the opening tag is searched, so a width of an inner element is never taken. With no '>'
    // at all, the whole text is searched.
    const std::size_t head = svg.find('>');
    const std::size_t at = svg.substr(0, head).find(" " + std::string(name) + "=\"");
    if (at == std::string_view::npos) return 0;
    long long value = 0;
    // The digits start just past the space, the name, '=' and the quote. For <svg width="640" ...>
    // the loop reads 6, 4 and 0 and returns 640; a value that does not start with a digit gives 0.
    for (std::size_t i = at + name.size() + 3; i < svg.size() && svg[i] >= '0' && svg[i] <= '9'; ++i) {
        value = std::min(value * 10 + (svg[i] - '0'), kLargest);
    }
    return value;
}

}  // namespace

// Text, messages, calls and programs are kept as references, so they must outlive the page.
HtmlPage::HtmlPage(const std::string& fileName, const XmlText& text, const PictureMessages& messages,
                   const CallIndex& calls, const ListPrograms& programs)
    : fileName_(fileName),
      file_(fileName, kFileBuffer, BufferedFileWriter::OldBytes::WrittenOver),
      text_(text),
      messages_(messages),
      calls_(calls),
      programs_(programs) {}

void HtmlPage::WriteHead(const TDataObject* project) {
    // Without a project the name is empty: the title and heading are still written, with an empty
    // name, and author and date are left out.
    const std::string name = project != nullptr ? project->GetAttribute(kNameAttribute) : std::string();
    out_ += "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\n<head>\n"
            "<meta charset=\"utf-8\"/>\n<title>";
    text_.Append(out_, name);
    out_ += " - flowcharts</title>\n<style>";
    out_ += ViewerStyle();
    out_ += ListDrawing::StyleSheet();
    out_ += "</style>\n</head>\n<body>\n";
    // The side bar comes before <main>, and its last link aims at the #messages section that
    // WriteMessages writes at the end of this head part.
    WriteSideBar(project);
    out_ += "<main>\n<h1>Project ";
    text_.Append(out_, name);
    out_ += "</h1>\n";
    if (project != nullptr) {
        out_ += "<p>Author: ";
        text_.Append(out_, project->GetAttribute(kAuthorAttribute));
        out_ += "<br/>Date: ";
        text_.Append(out_, project->GetAttribute(kDateAttribute));
        out_ += "</p>\n";
    }
    WriteMessages();
    // Everything so far leaves out_ here, so each WriteList starts from an empty buffer.
    Flush();
}

// The project's name, the search box with its count of hits and the
// contents.
void HtmlPage::WriteSideBar(const TDataObject* project) {
    out_ += "<nav id=\"side\">\n<p class=\"project\">";
    if (project != nullptr) text_.Append(out_, project->GetAttribute(kNameAttribute));
    out_ +=
        "</p>\n<input id=\"search\" type=\"search\" placeholder=\"Search (/)\" autocomplete=\"off\"/>\n"
        "<div class=\"find\"><span id=\"hits\"></span>"
        "<button type=\"button\" id=\"previous\" title=\"Previous hit (Shift+Enter)\">Previous</button>"
        "<button type=\"button\" id=\"next\" title=\"Next hit (Enter)\">Next</button></div>\n";
    // Without a project there are no contents, but the link to the messages still closes the side
    // bar.
    if (project != nullptr) WriteContents(*project);
    out_ += "<p><a href=\"#messages\">Messages</a></p>\n</nav>\n";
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
        // The anchor is the one WriteList gives the section of list i, so each entry jumps to its
        // list.
        out_ += "<li><a href=\"#" + PictureMessages::ListAnchor(i) + "\">";
        WriteListName(*project.Child(i), i);
        out_ += "</a>";
        WriteMessageCount(i);
        out_ += "</li>\n";
        // The buffer is handed on inside the loop, so a project with many lists never holds its
        // whole contents in memory.
        if (out_.size() >= kFileBuffer) Flush();
    }
    out_ += "</ul>\n";
}

// The number of messages about the list and its elements, in the colour of
// the worst; nothing without messages.
void HtmlPage::WriteMessageCount(int list) {
    const std::span<const int> about = messages_.InList(list);
    if (about.empty()) return;
    // WorstOf is given a vector here, as in WriteHeading, so the span's message numbers are copied
    // into one.
    const std::vector<int> messages(about.begin(), about.end());
    out_ += " <span class=\"count ";
    out_ += messages_.WorstOf(messages);
    out_ += "\" title=\"messages\">";
    AppendNumber(out_, static_cast<long long>(about.size()));
    out_ += "</span>";
}

// Numbered as the badges in the drawings number them.
void HtmlPage::WriteMessages() {
    out_ += "<section id=\"messages\">\n<h2>Messages</h2>\n";
    // A run without messages still gets its section, because the side bar always links to
    // #messages.
    if (messages_.All().empty()) {
        out_ += "<p>No messages.</p>\n</section>\n";
        return;
    }
    out_ += "<ol class=\"messages\">\n";
    for (std::size_t i = 0; i < messages_.All().size(); ++i) {
        const PictureMessages::Message& message = messages_.All()[i];
        // The item's id is built from the message's index by MessageAnchor, the same anchor that
        // the badges in headings link to.
        out_ += "<li id=\"" + PictureMessages::MessageAnchor(static_cast<int>(i)) + "\" class=\"";
        out_ += PictureMessages::Severity(message.line);
        out_ += "\">";
        // A message tied to no element has an empty anchor and is written as plain text, without a
        // link.
        if (!message.anchor.empty()) out_ += "<a href=\"#" + message.anchor + "\">";
        text_.Append(out_, message.line);
        if (!message.anchor.empty()) out_ += "</a>";
        out_ += "</li>\n";
        if (out_.size() >= kFileBuffer) Flush();
    }
    out_ += "</ol>\n</section>\n";
}

void HtmlPage::WriteList(const TDataObject& list, int index, const DrawnList& drawn, std::string_view programData) {
    out_ += "<section id=\"" + PictureMessages::ListAnchor(index) + "\" class=\"list\" data-list=\"";
    AppendNumber(out_, index);
    out_ += "\">\n";
    WriteHeading(list, index);
    // The list's parent serves as the project whose children the callers' list numbers pick. A
    // list without a parent gets no callers line.
    if (list.GetParent() != nullptr) WriteCallers(*list.GetParent(), index);
    out_ +=
        "<div class=\"tools\">Zoom <button type=\"button\" data-zoom=\"fit\">Fit width</button>"
        "<button type=\"button\" data-zoom=\"1\">100 %</button>"
        "<button type=\"button\" data-zoom=\"out\">&#8722;</button><span class=\"level\"></span>"
        "<button type=\"button\" data-zoom=\"in\">+</button></div>\n<div class=\"view\">\n";
    WriteDrawing(drawn);
    WriteProgram(programData);
    out_ += "</div>\n</section>\n";
}

// The frame that the drawing will fill, and the drawing in a data block:
// raw SVG in a CDATA section, its links aiming within the page. A "]]>" in
// the drawing (there is none: the text escapes ">") would be split.
void HtmlPage::WriteDrawing(const DrawnList& drawn) {
    // The frame takes its size from the drawing's own <svg> tag, so it has the drawing's size
    // while the SVG is still in its data block. A missing size gives 0.
    out_ += "<div class=\"frame\" data-width=\"";
    AppendNumber(out_, SvgAttribute(drawn.svg, "width"));
    out_ += "\" data-height=\"";
    AppendNumber(out_, SvgAttribute(drawn.svg, "height"));
    out_ += "\"></div>\n<script type=\"text/x-svg\" class=\"drawing\"><![CDATA[";
    // Everything in out_ must reach the file before the SVG, which is written to file_ directly.
    Flush();
    // Each callee's list number becomes a link to that list's section on this page.
    const auto linkTarget = [](int callee) { return "#" + PictureMessages::ListAnchor(callee); };
    WriteLinked(drawn, 0, drawn.svg.size(), linkTarget, [this](std::string_view part) {
        // Each "]]>" is split between two CDATA sections. For a]]>b the bytes written are a]],
        // then ]]><![CDATA[, then >b, so the reader gets back a]]>b and the section never closes
        // early.
        for (std::size_t end = part.find("]]>"); end != std::string_view::npos; end = part.find("]]>")) {
            file_.Write(part.substr(0, end + 2));
            file_.Write("]]><![CDATA[");
            part.remove_prefix(end + 2);
        }
        file_.Write(part);
    });
    out_ += "]]></script>\n";
}

// The list's Pascal in a data block, a line each: its number in the
// program, a blank, the element that wrote it ("-" for none), a tab and the
// line as text.
std::string HtmlPage::ProgramData(int index) const {
    std::string data;
    for (const ListPrograms::Line& line : programs_.Of(index)) {
        AppendNumber(data, static_cast<long long>(line.number));
        data += ' ';
        if (line.element == LineOrigin::kNone) {
            data += '-';
        } else {
            AppendNumber(data, line.element);
        }
        data += '\t';
        text_.Append(data, line.text);
        data += '\n';
    }
    return data;
}

void HtmlPage::WriteProgram(std::string_view data) {
    out_ += "<pre class=\"pascal\"></pre>\n<script type=\"text/x-pascal\" class=\"pascal\">\n";
    // The buffer is flushed first for the same reason as in WriteDrawing: the data goes to file_
    // directly.
    Flush();
    file_.Write(data);
    out_ += "</script>\n";
}

// A message about the list as a whole colours its heading and adds its
// badge.
void HtmlPage::WriteHeading(const TDataObject& list, int index) {
    const std::vector<int>* about = messages_.About(&list);
    // A list that no message is about gets a plain heading with no class and no badges.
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
    // Each badge shows the message's Number, as the drawings' badges do, and links to its item in
    // the messages section by its index.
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
    // A list that nothing calls gets no callers line at all.
    if (callers.empty()) return;
    out_ += "<p class=\"callers\">Called from ";
    for (std::size_t i = 0; i < callers.size(); ++i) {
        if (i > 0) out_ += ", ";
        const CallIndex::Caller& caller = callers[i];
        // The link aims at the calling element inside the caller's drawing, not at the caller's
        // heading. Names are separated by commas.
        out_ += "<a href=\"#" + PictureMessages::ElementAnchor(caller.list, caller.child) + "\">";
        WriteListName(*project.Child(caller.list), caller.list);
        out_ += "</a>";
        if (out_.size() >= kFileBuffer) Flush();
    }
    out_ += "</p>\n";
}

void HtmlPage::WriteListName(const TDataObject& list, int index) {
    // For list 3 named Greet this writes List 3: Greet, with the name escaped.
    out_ += "List ";
    AppendNumber(out_, index);
    out_ += ": ";
    text_.Append(out_, list.GetAttribute(kNameAttribute));
}

void HtmlPage::Finish() {
    // The script is wrapped in a commented CDATA section. Its < and & then keep the page
    // well-formed XML, while the comment marks leave it valid script.
    out_ += "</main>\n<script>//<![CDATA[\n";
    out_ += ViewerScript();
    out_ += "//]]></script>\n</body>\n</html>\n";
    Flush();
    // Status is read only after Close, so a failure in the last writes or in closing is reported
    // too, with the file's name and error number.
    file_.Close();
    if (file_.Status() != 0) TCodeGenerator::ThrowWriteFailure(fileName_, file_.ErrorNumber());
}

void HtmlPage::Flush() {
    file_.Write(out_);
    out_.clear();
}

}  // namespace vormel
