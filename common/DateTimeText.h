#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vormel {

// Upper-case hexadecimal digits of the value taken as unsigned 32 bits, no
// leading zeros, "0" for zero.
std::string HexStr(std::int32_t value);

// A date and time of the calendar, in UTC.
struct DateTime {
    int year = 0;
    int month = 1;  // 1..12
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Reads the system clock, in UTC; tests replace it. An empty function
// restores it.
using Clock = std::function<DateTime()>;
void SetClock(Clock clock);
DateTime CurrentDateTime();

// The date and time Seconds after 1970-01-01 00:00:00, in UTC.
DateTime UtcDateTime(std::int64_t seconds);

// The last second of the year 9999: the dates of later seconds no longer
// fit the four digits of a year.
inline constexpr std::int64_t kLastEpochSecond = 253402300799;

// The seconds that Text holds as SOURCE_DATE_EPOCH does: decimal digits
// alone, at most kLastEpochSecond; nothing for any other text.
std::optional<std::int64_t> ParseEpochSeconds(std::string_view text);

// The date and time of Moment in one of the formats 0..10; the empty text for
// any other format. Format 10 labels the time "GMT": it is UTC.
std::string FormatDateTime(std::uint8_t format, const DateTime& moment);

// FormatDateTime of the current date and time, in UTC.
std::string DateTimeStr(std::uint8_t format);

}  // namespace vormel
