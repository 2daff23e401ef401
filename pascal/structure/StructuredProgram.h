#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "pascal/structure/ControlFlowGraph.h"

namespace vormel {

// The statement part of a procedure in structured form: a tree of
// statements over the nodes of its control-flow graph. Statement lists are
// kept apart from the statements so that the tree is walked with explicit
// stacks.
enum class StructuredKind {
    Element,    // the statement of a node (for a condition without lines, its comment)
    If,         // if the node's condition then Body else Otherwise
    While,      // while [not] the condition do Body
    Repeat,     // repeat Body until [not] the condition
    Loop,       // while True do Body
    OnePass,    // repeat Body until True: a block that System.Break leaves
    Jump,       // a way to Target not yet made a statement
    Break,      // System.Break
    Continue,   // System.Continue
    Goto,       // goto the label of Target
    Return,     // Exit: a way to the end of the procedure or to an exit (Node)
    Nothing,    // a way that needs no statement: control gets there anyway
    SetFlag,    // Flag := True: an exit flag, before the Break that starts its way out
    ClearFlag,  // Flag := False: the exit variable 0, whichever flag was True
    TestFlag,   // if Flag [or OrFlags] then Body [else Otherwise]: where a way out with the flag goes on
};

// A loop: "while True", "while" or "repeat ... until".
inline bool IsLoop(StructuredKind kind) {
    return kind == StructuredKind::Loop || kind == StructuredKind::While || kind == StructuredKind::Repeat;
}

// What System.Break leaves: a loop or a block.
inline bool IsBreakable(StructuredKind kind) { return IsLoop(kind) || kind == StructuredKind::OnePass; }

// A jump, or the setting or clearing of a flag: no node's code and no parts.
inline bool IsJumpOrFlag(StructuredKind kind) {
    return kind == StructuredKind::Break || kind == StructuredKind::Continue ||
           kind == StructuredKind::Return || kind == StructuredKind::SetFlag ||
           kind == StructuredKind::ClearFlag;
}

struct StructuredStatement {
    StructuredKind kind;
    int node = -1;          // the node whose statement or condition it is
    int entry = -1;         // the node that runs first; for jumps, their target
    int body = -1;          // statement list
    int otherwise = -1;     // statement list (If, TestFlag)
    bool negated = false;   // While and Repeat: "not (...)"
    bool labelled = false;  // a jump goes to the label before it
    int flag = -1;          // SetFlag, ClearFlag, TestFlag: the exit flag's number
    std::vector<int> orFlags = {};  // TestFlag: the other flags it tests, any of them True leads to Body
};

struct StructuredProgram {
    std::vector<StructuredStatement> statements;
    std::vector<std::vector<int>> lists;  // statement numbers
    int top = -1;                         // the list of the whole procedure
    // The label of every node a goto leads to.
    std::unordered_map<int, std::string> labels;
    int gotos = 0;
    // The exit flags, numbered from 0: each True but on a way out of several
    // loops or blocks. One at most is True at a time, so all are the values
    // of one Integer variable of the procedure: 0 when all are False, the
    // flag's number plus 1 when that flag is True.
    int flags = 0;
    std::string flagName;                // of that variable, given before the program is written
    std::string stateName;               // of the dispatch's state variable, likewise
};

}  // namespace vormel
