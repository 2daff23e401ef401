#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/ByteReader.h"
#include "common/InputBytes.h"
#include "project/ProjectSink.h"
#include "project/ProjectTreeBuilder.h"
#include "project/RecordCodes.h"
#include "tree/DataObject.h"

namespace vormel {

// Reads a Kelbon project file (.PRO) into an object tree, or hands what it
// reads to another sink as it goes. The file is a run of fixed-layout fields
// without names or lengths: a header, a directory of pages, the marker "B",
// one body of element records per page and the marker "E". Every field
// becomes a text attribute, in file order.
//
// The first defect ends the run: Fatal throws FatalError(255) with the line
// "Fatal: wrong file format at offset 0x<FieldPos> (<RecordName>, starts at
// 0x<RecordPos>)". A file that cannot be opened is reported by the first
// field read, at offset FFFFFFFF.
class TProjectReader {
public:
    static constexpr int kFatalExitCode = 255;

    // Reads the whole file; a file that cannot be read shows up at the first
    // field.
    explicit TProjectReader(const std::string& fileName);
    // Reads Source, a project file's bytes; a non-zero status of Source
    // shows up at the first field.
    explicit TProjectReader(InputBytes source);
    TProjectReader(const TProjectReader&) = delete;
    TProjectReader& operator=(const TProjectReader&) = delete;

    // Reads everything up to and including the marker "E"; nothing after it.
    // The object tree is Root.
    void ReadProject();
    // The same, handed to Sink instead of the tree. Called once per reader.
    void ReadProject(ProjectSink& sink);

    TDataObject* Root() const { return tree_.Root(); }
    std::string_view RecordName() const { return recordName_; }
    std::int32_t FieldPos() const { return fieldPos_; }
    std::int32_t RecordPos() const { return recordPos_; }

private:
    // The framing of the file.
    void ReadPageEntry();
    void ReadPage(int index);
    void ExpectMarker(std::string_view marker);

    // Typed field readers: each one notes where its field begins, reads it,
    // adds the attribute Name to the sink's current object and then ends the
    // run if the stream failed. The numeric ones also hand back the value
    // they stored.
    void ReadStringField(std::string_view name);
    void ReadCharField(std::string_view name);
    void ReadByteField(std::string_view name);
    std::uint16_t ReadWordField(std::string_view name);
    std::int32_t ReadLongField(std::string_view name);
    void ReadDateField(std::string_view name);
    // Note where a word or long field begins and read it, without a check of
    // the stream: the value for a caller that adds the attribute itself.
    std::uint16_t TakeWord();
    std::int32_t TakeLong();

    // Element records (ElementRecords.cpp). ReadElement answers false at the
    // end code of a page body.
    bool ReadElement();
    void ReadBlock(RecordCode code);
    void ReadDeclarations(RecordCode code);
    void ReadEntryExit();
    void ReadComment();
    void ReadConnector();
    void ReadKnee(std::int32_t number);
    void ReadFrame();
    void ReadStringList();
    void ReadLongList(std::string_view countName, std::string_view itemName);

    // Starts a record at the current position.
    void BeginRecord(std::string_view name);
    void MarkField();
    std::int32_t CurrentPosition() const;
    // Ends the run if the stream has failed.
    void CheckStatus() const;
    [[noreturn]] void Fatal() const;

    InputBytes source_;
    ByteReader bytes_;  // reads source_
    ProjectTreeBuilder tree_;
    ProjectSink* sink_ = &tree_;  // where the fields go
    std::string_view recordName_;  // always one of the fixed record names
    std::int32_t fieldPos_ = 0;
    std::int32_t recordPos_ = 0;
};

}  // namespace vormel
