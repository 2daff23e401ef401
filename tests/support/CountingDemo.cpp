/*
 * Builds one fixed flowchart project in code and the Pascal lines expected from it, for tests that
 * compare the two. The project holds one list, Main, whose elements are joined by connectors. Each
 * connector's Tag appears in one element's Output attribute, and its TagEnd names the element it
 * leads to. The program lines are the shared program head followed by the body that this list
 * gives.
 */
#include "tests/support/CountingDemo.h"

#include "tests/support/FlowchartBuilder.h"
#include "tests/support/GeneratedFile.h"

namespace vormel {

std::unique_ptr<TDataObject> CountingDemoProject() {
    auto project = NewProject("Demo");
    project->AddAttribute("Author", "Nobody");
    project->AddAttribute("Date", "2000/11/29 10:00:00 GMT");
    TDataObject& list = AddObject(*project, "List", "Name: Main");
    AddObject(list, "Entry", "Tag: 1; Name: S; Outputs: 1; Output0: 20");
    AddObject(list, "Connector", "Tag: 20; TagEnd: 2");
    // Init, tag 2, is reached through connector 20 from the entry and leads on through 21 to Step.
    AddObject(list, "Process", "Tag: 2; Name: Init; Strings: 1; String0: I := 0; Inputs: 1; Outputs: 1; Output0: 21");
    AddObject(list, "Connector", "Tag: 21; TagEnd: 3");
    // Step has two inputs, through 21 from Init and through 24 from the condition. It has two
    // outputs: 22 to the condition and 23 to the exit.
    AddObject(list, "Process",
              "Tag: 3; Name: Step; Strings: 1; String0: I := I + 1; Inputs: 2; Outputs: 2; Output0: 22; Output1: 23");
    AddObject(list, "Connector", "Tag: 22; TagEnd: 4");
    // The condition's one output, 24, goes back to Step. The loop therefore repeats while I < 10
    // and leaves through Step's other way, 23.
    AddObject(list, "Condition", "Tag: 4; Strings: 1; String0: I < 10; Inputs: 1; Outputs: 1; Output0: 24");
    AddObject(list, "Connector", "Tag: 24; TagEnd: 3");
    AddObject(list, "Connector", "Tag: 23; TagEnd: 5");
    AddObject(list, "Exit", "Tag: 5; Name: E; Inputs: 1");
    AddObject(list, "Variables", "Tag: 6; Strings: 1; String0: I: Integer;");
    AddObject(list, "Comment", "Tag: 7; Strings: 1; String0: Counts from 1 to 10");
    return project;
}

std::vector<std::string> CountingDemoProgram() {
    // The head takes the project's lines already framed to the box width. Step, tag 3, is the one
    // element with two inputs, and it is the one that gets a label, Label3.
    std::vector<std::string> program = PascalProgramHead({
        "{       Project: Demo                                   }",
        "{       Author: Nobody                                  }",
        "{       Date: 2000/11/29 10:00:00 GMT                   }",
    });
    const std::vector<std::string> rest = {
        "{ Forward declarations }",
        "procedure Main; forward;",
        "",
        "{ Actual declarations }",
        "",
        "{   Counts from 1 to 10 }",
        "",
        "procedure Main;",
        "label { @ }",
        "  Label3;",
        "var",
        "  I: Integer;",
        "begin",
        "  I := 0;",
        "Label3: { @ }",
        "  I := I + 1;",
        "  if (I < 10) then",
        "  begin",
        "    goto Label3; { @ }",
        "  end;",
        "  Exit; { E }",
        "end; {Main}",
        "",
        "begin",
        "  Main;",
        "{$Else Win32}",
        "begin",
        "  Writeln('This program requires Delphi 32-bit compiler DCC32.EXE.');",
        "{$Endif Win32}",
        "end {Demo}.",
    };
    program.insert(program.end(), rest.begin(), rest.end());
    return program;
}

}  // namespace vormel
