/*
 * Keeps strings in a set compared through CompareStrings and writes it to a stream as a 16-bit
 * count followed by each entry as one length byte and its bytes. ReadFrom rebuilds a set by
 * passing each entry through AddString, so the set's own duplicate rule applies to what is read.
 * The tagged forms put a 16-bit type number before that.
 */
#include "tree/StringSet.h"

#include "tree/AttributeList.h"

namespace vormel {

namespace {

// Low byte first, so 0x1234 is written as 0x34 then 0x12.
void WriteUInt16(std::ostream& stream, std::uint16_t value) {
    const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
    stream.write(bytes, 2);
}

bool ReadUInt16(std::istream& stream, std::uint16_t& value) {
    unsigned char bytes[2];
    if (!stream.read(reinterpret_cast<char*>(bytes), 2)) return false;
    value = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
    return true;
}

}  // namespace

int TStringSet::AddString(std::string_view text) {
    PackedString entry(text);
    if (allowDuplicates) return Append(std::move(entry)) - 1;
    int index = 0;
    // When there is no equal entry, Search leaves index at the place where AtInsert stores the new
    // one, and that index is returned.
    if (!Search(entry, index)) AtInsert(index, std::move(entry));
    return index;
}

int TStringSet::Compare(const PackedString& key1, const PackedString& key2) const {
    return CompareStrings(key1.View(), key2.View(), caseSensitive);
}

void TStringSet::WriteTo(std::ostream& stream) const {
    WriteUInt16(stream, static_cast<std::uint16_t>(Count()));
    for (const PackedString& entry : Items()) {
        stream.put(static_cast<char>(entry.Size()));
        stream.write(entry.View().data(), static_cast<std::streamsize>(entry.Size()));
    }
}

TStringSet TStringSet::ReadFrom(std::istream& stream) {
    TStringSet set;
    std::uint16_t count = 0;
    if (!ReadUInt16(stream, count)) return set;
    // A count of 32768 or more turns negative, so no entry is read.
    const auto signedCount = static_cast<std::int16_t>(count);
    for (int i = 0; i < signedCount; ++i) {
        const int length = stream.get();
        // A stream that ends early stops the reading and keeps the entries read so far.
        if (length == std::char_traits<char>::eof()) break;
        std::string text(static_cast<std::size_t>(length), '\0');
        if (!stream.read(text.data(), length)) break;
        set.AddString(text);
    }
    return set;
}

void TStringSet::WriteTagged(std::ostream& stream) const {
    WriteUInt16(stream, kStreamTypeId);
    WriteTo(stream);
}

bool TStringSet::ReadTagged(std::istream& stream, TStringSet& set) {
    std::uint16_t typeId = 0;
    // A missing or different type number leaves Set empty.
    if (!ReadUInt16(stream, typeId) || typeId != kStreamTypeId) {
        set = TStringSet();
        return false;
    }
    set = ReadFrom(stream);
    return true;
}

}  // namespace vormel
