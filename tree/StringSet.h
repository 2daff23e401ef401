#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "tree/KeyedCollection.h"
#include "common/PackedString.h"

namespace vormel {

// A list of unique strings (ASCII letter case ignored unless caseSensitive)
// in the order of addition, with a stream form: a signed 16-bit count, then
// each string as a length byte and its bytes, integers little-endian.
class TStringSet : public TKeyedCollection<PackedString> {
public:
    // The type identifier that precedes the set in a polymorphic stream.
    static constexpr std::uint16_t kStreamTypeId = 101;

    bool caseSensitive = false;

    // Index of S; a string equal to one already present is not added again,
    // and the index of the earlier one is the result.
    int AddString(std::string_view text);
    std::string GetString(int index) const { return ItemAt(index).Str(); }

    int Compare(const PackedString& key1, const PackedString& key2) const override;

    void WriteTo(std::ostream& stream) const;
    // Reads a set written by WriteTo; strings equal to an earlier one are
    // dropped. A stream that ends early gives the strings read so far and
    // leaves the stream failed.
    static TStringSet ReadFrom(std::istream& stream);

    // The polymorphic form: the type identifier, then WriteTo's data.
    void WriteTagged(std::ostream& stream) const;
    // False (and an empty set) when the stream holds another type.
    static bool ReadTagged(std::istream& stream, TStringSet& set);

    TStringSet() = default;
    TStringSet(TStringSet&&) = default;
    TStringSet& operator=(TStringSet&&) = default;
};

}  // namespace vormel
