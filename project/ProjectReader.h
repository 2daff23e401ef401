#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/ByteReader.h"
#include "common/InputBytes.h"
#include "project/RecordCodes.h"
#include "tree/DataObject.h"

namespace vormel {

// Reads a Kelbon project file (.PRO) into an object tree. The file is a run
// of fixed-layout fields without names or lengths: a header, a directory of
// pages, the marker "B", one body of element records per page and the marker
// "E". Every field becomes a text attribute, in file order.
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
    void ReadProject();

    TDataObject* Root() const { return root_.get(); }
    std::string_view RecordName() const { return recordName_; }
    std::int32_t FieldPos() const { return fieldPos_; }
    std::int32_t RecordPos() const { return recordPos_; }

private:
    // The framing of the file.
    void ReadPageEntry(TDataObject& page);
    void ReadPage(TDataObject& page);
    void ExpectMarker(std::string_view marker);

    // Typed field readers: each one notes where its field begins, reads it,
    // adds the attribute Name to Obj and then ends the run if the stream
    // failed. The numeric ones also hand back the value they stored.
    void ReadStringField(TDataObject& obj, std::string_view name);
    void ReadCharField(TDataObject& obj, std::string_view name);
    void ReadByteField(TDataObject& obj, std::string_view name);
    std::uint16_t ReadWordField(TDataObject& obj, std::string_view name);
    std::int32_t ReadLongField(TDataObject& obj, std::string_view name);
    void ReadDateField(TDataObject& obj, std::string_view name);

    // Element records (ElementRecords.cpp). ReadElement answers false at the
    // end code of a page body.
    bool ReadElement(TDataObject& page);
    void ReadBlock(TDataObject& page, RecordCode code);
    void ReadDeclarations(TDataObject& page, RecordCode code);
    void ReadEntryExit(TDataObject& page);
    void ReadComment(TDataObject& page);
    void ReadConnector(TDataObject& page);
    void ReadKnee(TDataObject& connector, std::int32_t number);
    void ReadFrame(TDataObject& element);
    void ReadStringList(TDataObject& obj);
    void ReadLongList(TDataObject& obj, std::string_view countName, std::string_view itemName);

    // Starts a record at the current position.
    void BeginRecord(std::string_view name);
    void MarkField();
    std::int32_t CurrentPosition() const;
    // Ends the run if the stream has failed.
    void CheckStatus() const;
    [[noreturn]] void Fatal() const;

    InputBytes source_;
    ByteReader bytes_;  // reads source_
    std::unique_ptr<TDataObject> root_;
    std::string_view recordName_;  // always one of the fixed record names
    std::int32_t fieldPos_ = 0;
    std::int32_t recordPos_ = 0;
};

}  // namespace vormel
