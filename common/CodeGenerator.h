#pragma once

#include <string>
#include <string_view>

#include "common/BufferedFileWriter.h"
#include "common/LineOrigins.h"

namespace vormel {

// The base of every text file the programs write: one output file, written
// through a 256 KiB buffer in lines that end with CR LF, framed by a header
// and a trailer. From the first failure to create or write the file on,
// nothing more is written; the owner learns of it from CheckWritten or
// Complete.
class TCodeGenerator {
public:
    static constexpr std::size_t kBufferSize = 1 << 18;

    TCodeGenerator(const TCodeGenerator&) = delete;
    TCodeGenerator& operator=(const TCodeGenerator&) = delete;
    virtual ~TCodeGenerator();

    // Two blanks per level, at most 255; none for a level of 0 or less.
    static std::string_view Indentation(int level) {
        const std::size_t blanks = level <= 0 ? 0 : level >= 128 ? kBlanks.size() : static_cast<std::size_t>(level) * 2;
        return kBlanks.substr(0, blanks);
    }

    // Exit code and console line of an output file that could not be created
    // or written: "Fatal: cannot write file NAME (REASON)".
    static constexpr int kWriteFailureExitCode = 101;
    // Ends the run with that line for FileName, the reason taken from
    // ErrorNumber (0 when unknown).
    [[noreturn]] static void ThrowWriteFailure(const std::string& fileName, int errorNumber);

    const std::string& FileName() const { return fileName_; }
    bool BraceComments() const { return braceComments_; }
    int Status() const { return status_; }

    void WriteText(std::string_view text) {
        stream_.Write(text);
        status_ = stream_.Status();
    }
    // Text and CR LF; after a failure neither.
    void WriteLine(std::string_view text) {
        stream_.Write(text);
        stream_.Write("\r\n");
        status_ = stream_.Status();
    }
    void WriteEmptyLine() { WriteLine({}); }
    // Text made in place: room for Count bytes, then the first Used of them
    // are written (BufferedFileWriter::Reserve).
    char* ReserveText(std::size_t count) { return stream_.Reserve(count); }
    void CommitText(std::size_t used) {
        stream_.Commit(used);
        status_ = stream_.Status();
    }
    // The bytes of Input from offset Begin up to End, as they stand.
    void WriteCopy(const InputStream& input, std::uint64_t begin, std::uint64_t end) {
        stream_.CopyFrom(input, begin, end);
        status_ = stream_.Status();
    }

    // Where each line comes from: from now on the marks go to Origins (null:
    // nowhere, which costs a test per mark), and the text written is kept
    // in Copy (null: not kept). Set before anything is written out, the
    // copy and the marks cover the whole text. Both must outlive the
    // generator or be taken away again.
    void RecordOrigins(LineOrigins* origins, std::string* copy) {
        origins_ = origins;
        stream_.KeepCopy(copy);
    }
    // The lines from here on belong to List's frame (LineOrigin::kNone: to
    // no list).
    void MarkList(int list) {
        list_ = list;
        MarkElement(LineOrigin::kNone);
    }
    // The lines from here on were written by Element of the current list
    // (LineOrigin::kNone: by its frame).
    void MarkElement(int element) {
        if (origins_ != nullptr) origins_->Mark(stream_.Position(), {list_, element});
    }
    // Hands what is buffered on to the file and the copy.
    void WriteOut() { stream_.WriteOut(); }

    // Ends the run with FatalError(kWriteFailureExitCode) once the file could
    // not be created or a write failed.
    void CheckWritten() const;
    // WriteTrailer and close the file (once), then CheckWritten: a run that
    // goes on after this has its file complete on disk.
    void Complete();

    virtual void WriteComment(std::string_view text);
    // Text between the first two characters of Quotes, with a backslash
    // before either quote, a backslash and every control character. The
    // escaped text is written whole, whatever its length.
    virtual void WriteQuoted(std::string_view text, std::string_view quotes);
    virtual void WriteHeader();
    virtual void WriteTrailer();

protected:
    // Creates (or truncates) the file. The framing is written by Start and
    // Finish, which every concrete generator calls from its own constructor
    // and destructor: the header and trailer are virtual, and a base
    // constructor or destructor would only reach its own versions.
    TCodeGenerator(const std::string& fileName, bool braceComments);
    // Writes into Memory instead of a file; FileName is empty.
    TCodeGenerator(std::string* memory, bool braceComments);

    // When the file was created: an empty line, then WriteHeader.
    void Start();
    // WriteTrailer, then close the file. Runs once.
    void Finish();

private:
    static constexpr std::string_view kBlanks =
        "                                                                                                    "
        "                                                                                                    "
        "                                                       ";
    static_assert(kBlanks.size() == 255 && kBlanks.find_first_not_of(' ') == std::string_view::npos);

    // Text with a backslash before every character that NeedsEscape names.
    template <class NeedsEscape>
    void WriteEscaped(std::string_view text, NeedsEscape needsEscape);

    std::string fileName_;
    bool braceComments_;
    BufferedFileWriter stream_;
    int status_ = 0;
    bool finished_ = false;
    LineOrigins* origins_ = nullptr;
    int list_ = LineOrigin::kNone;
};

}  // namespace vormel
