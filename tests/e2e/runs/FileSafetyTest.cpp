// Runs of both programs that must not harm the files around them: an output
// that would be the source, a source that cannot be read, and outputs that
// cannot be created or written.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/runs/Programs.h"

using namespace vormel;

namespace fs = std::filesystem;

namespace {

enum class Link { None, Hard, Symbolic };

// Makes linkName a second name of target; for Link::None it does nothing, so the case's refused
// output is the source's own name.
void MakeLink(Link link, const std::string& target, const std::string& linkName) {
    if (link == Link::Hard) fs::create_hard_link(target, linkName);
    if (link == Link::Symbolic) fs::create_symlink(target, linkName);
}

// Each case starts one program on a valid source whose output path already resolves to that
// source. The run must end with the reader's exit code, leave the source's bytes unchanged and
// create no file.
TEST(FileSafetyTest, AnOutputThatIsTheSourceIsRefusedBeforeAnyFileIsTouched) {
    struct Case {
        const Program* program;
        std::string source;  // the file on disk, holding a valid source
        std::string argument;
        // With Link::Hard or Link::Symbolic the refused output is a different name for the same
        // file, so a plain comparison of names would not catch it.
        Link link;           // how the refused output is made the source, if it is another name
        std::string refused;  // the output that is the source
    };
    const std::vector<Case> cases = {
        {&Vormelc(), "P.VRC", "P.VRC", Link::None, "P.VRC"},
        {&Vormelc(), "p.vrl", "p.vrl", Link::Hard, "p.VRC"},
        {&Vormelc(), "p.VRL", "p", Link::Symbolic, "p.PP"},
        {&Vormelc(), "p.vrl", "./p.vrl", Link::Symbolic, "./p.VRC"},
        {&Tarnic(), "P.VRL", "P.VRL", Link::None, "P.VRL"},
        {&Tarnic(), "p.pro", "p.pro", Link::Hard, "p.VRL"},
        {&Tarnic(), "p.PRO", "p", Link::Symbolic, "p.VRL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program->name + " " + c.argument + ", refused " + c.refused);
        TempDir dir;
        WriteFileBytes(dir.File(c.source), c.program->validSource);
        MakeLink(c.link, dir.File(c.source), dir.File(c.refused));
        // The start line names the file opened: a bare "p" gains the program's sourceExtension,
        // and any other argument stands as given.
        const std::string started = c.argument == "p" ? "p" + c.program->sourceExtension : c.argument;

        const ProgramResult run = c.program->Run(dir, {c.argument});
        EXPECT_EQ(run.exitCode, c.program->readerExitCode);
        EXPECT_EQ(run.output, c.program->banner + c.program->StartLine(started) + "Fatal: output file " +
                                  c.refused + " is the source file itself\r\n");
        EXPECT_EQ(ReadFileBytes(dir.File(c.source)), c.program->validSource);
        // One entry is the source alone and two are the source and its link; a third would be an
        // output created before the refusal.
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path())) ++files;
        EXPECT_EQ(files, c.link == Link::None ? 1u : 2u);  // no other output was created
    }
}

// Each program meets a missing source, a directory, a FIFO, the current directory and, for
// non-root users, an unreadable file. Outputs left by an earlier run must keep their bytes, and
// none may be created where there were none.
TEST(FileSafetyTest, ASourceThatCannotBeReadCreatesAndTruncatesNothing) {
    struct Case {
        std::string what;
        std::string argument;
        std::string base;  // of the outputs
        bool oldOutputs;   // outputs of an earlier run lie there
    };
    std::vector<Case> cases = {
        {"missing", "x", "x", false},
        {"missing, with old outputs", "x", "x", true},
        {"a directory", "dir.d", "dir", true},
        {"a FIFO (opening it would wait for a writer)", "pipe.f", "pipe", true},
        {"the current directory", ".", "", false},
    };
    // Root can read a file whatever its permissions, so the unreadable case is added only for
    // other users.
    if (::geteuid() != 0) cases.push_back({"not readable", "locked.z", "locked", true});
    for (const Program* program : BothPrograms()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(program->name + ": " + c.what);
            TempDir dir;
            // Every case's directory holds all three obstacles, so each argument finds the one it
            // names whatever the case.
            fs::create_directory(dir.Path() / "dir.d");
            ASSERT_EQ(::mkfifo(dir.File("pipe.f").c_str(), 0600), 0);
            WriteFileBytes(dir.File("locked.z"), program->validSource);
            fs::permissions(dir.File("locked.z"), fs::perms::none);
            const std::vector<std::string> outputs = program->Outputs(c.base);
            for (const std::string& output : outputs) {
                if (c.oldOutputs) WriteFileBytes(dir.File(output), "old " + output);
            }
            // Only "x" gains the source extension in the messages, e.g. "x" plus sourceExtension;
            // "dir.d", "pipe.f", "." and "locked.z" are reported as typed.
            const std::string opened = c.argument == "x" ? "x" + program->sourceExtension : c.argument;

            const ProgramResult run = program->Run(dir, {c.argument});
            EXPECT_EQ(run.exitCode, program->readerExitCode);
            EXPECT_EQ(run.output, program->banner + program->StartLine(opened) + program->NotFoundLine(opened));
            for (const std::string& output : outputs) {
                SCOPED_TRACE(output);
                // An output exists after the run exactly when it existed before.
                EXPECT_EQ(Exists(dir.File(output)), c.oldOutputs);
                if (c.oldOutputs) {
                    EXPECT_EQ(ReadFileBytes(dir.File(output)), "old " + output);
                }
            }
        }
    }
}

// One output is made unwritable in one of two ways: a symbolic link to /dev/full, whose writes
// fail with no space left, or a directory of that name, which fails on open.
TEST(FileSafetyTest, AnOutputThatCannotBeWrittenEndsTheRunWithExitCode101) {
    struct Case {
        const Program* program;
        std::string failing;   // the output in the way
        bool fullDisk;         // a link to /dev/full; otherwise a directory
        // With /dev/full the run gets through its work lines before the write fails; with a
        // directory it fails right after the start line.
        std::string reached;   // the console lines between the banner and the fatal line
        // When p.VRC is the directory in vormelc's way, p.PP must not have been created.
        std::vector<std::string> absent;  // outputs that must not have been created
    };
    const Program& vormelc = Vormelc();
    const Program& tarnic = Tarnic();
    const std::vector<Case> cases = {
        {&vormelc, "p.VRC", true, vormelc.WorkLines("p.vrl"), {}},
        {&vormelc, "p.PP", true, vormelc.WorkLines("p.vrl"), {}},
        {&vormelc, "p.VRC", false, vormelc.StartLine("p.vrl"), {"p.PP"}},
        {&vormelc, "p.PP", false, vormelc.StartLine("p.vrl"), {}},
        {&tarnic, "p.VRL", true, tarnic.WorkLines("p.pro"), {}},
        {&tarnic, "p.VRL", false, tarnic.StartLine("p.pro"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program->name + ": " + c.failing + (c.fullDisk ? " on a full disk" : " is a directory"));
        TempDir dir;
        // Each program reads its own kind of source, chosen here by the program's name.
        const std::string source = c.program->name == "vormelc" ? "p.vrl" : "p.pro";
        WriteFileBytes(dir.File(source), c.program->validSource);
        if (c.fullDisk) {
            fs::create_symlink("/dev/full", dir.File(c.failing));
        } else {
            fs::create_directory(dir.File(c.failing));
        }
        const std::string reason = c.fullDisk ? "No space left on device" : "Is a directory";

        const ProgramResult run = c.program->Run(dir, {source});
        EXPECT_EQ(run.exitCode, 101);
        EXPECT_EQ(run.output, c.program->banner + c.reached + "Fatal: cannot write file " + c.failing + " (" +
                                  reason + ")\r\n");
        EXPECT_EQ(run.errors, "");
        for (const std::string& absent : c.absent) EXPECT_FALSE(Exists(dir.File(absent))) << absent;
        // The quiet run meets the same obstacle, still in place from the first run, and must print
        // only the fatal line with the same exit code.
        const ProgramResult quiet = c.program->Run(dir, {"-q", source});
        EXPECT_EQ(quiet.exitCode, 101);
        EXPECT_EQ(quiet.output, "Fatal: cannot write file " + c.failing + " (" + reason + ")\r\n");
    }
}

}  // namespace
