/*
 * Turns numbers and calendar moments into the texts the programs print: hexadecimal digits, dates
 * in eleven numbered formats, and the current date and time. CurrentDateTime reads the system
 * clock unless SetClock has installed a replacement function, which is held in one function-local
 * static shared by every caller. UtcDateTime converts seconds since the epoch through std::chrono
 * calendar types, and ParseEpochSeconds accepts only the plain decimal form allowed for
 * SOURCE_DATE_EPOCH.
 */
#include "common/DateTimeText.h"

#include <array>
#include <charconv>
#include <chrono>
#include <string_view>
#include <utility>

namespace vormel {

std::string HexStr(std::int32_t value) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    // Taken as unsigned 32 bits, -1 gives "FFFFFFFF". The do-while loop gives zero its single "0".
    auto bits = static_cast<std::uint32_t>(value);
    std::string reversed;
    do {
        reversed += kDigits[bits & 0xF];
        bits >>= 4;
    } while (bits != 0);
    // Digits are collected lowest first: 255 collects "F", "F", and the reversal returns "FF".
    return {reversed.rbegin(), reversed.rend()};
}

namespace {

constexpr std::array<std::string_view, 12> kShortMonths = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// "Septemnber" is how the name has always been spelt in these texts.
constexpr std::array<std::string_view, 12> kLongMonths = {
    "January", "February", "March",      "April",   "May",      "June",
    "July",    "August",   "Septemnber", "October", "November", "December"};

Clock& ClockOverride() {
    static Clock clock;
    return clock;
}

// The number right-aligned in Width with zeros; a wider number stays whole.
std::string ZeroPadded(int number, std::size_t width) {
    std::string text = std::to_string(number);
    // ZeroPadded(5, 4) gives "0005"; a text already as wide as Width or wider is left alone.
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

// The modulo keeps the index within 0..11 for any month value, so the month tables are never
// indexed outside their twelve entries.
std::size_t MonthIndex(const DateTime& moment) { return static_cast<std::size_t>(moment.month - 1) % 12; }

}  // namespace

void SetClock(Clock clock) { ClockOverride() = std::move(clock); }

DateTime CurrentDateTime() {
    // A clock that was set replaces the system clock until SetClock receives an empty function.
    if (ClockOverride()) return ClockOverride()();
    const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    return UtcDateTime(now.time_since_epoch().count());
}

DateTime UtcDateTime(std::int64_t seconds) {
    using namespace std::chrono;
    const sys_seconds moment{std::chrono::seconds(seconds)};
    // floor rounds toward earlier days, so -1 second gives the day before the epoch at 23:59:59
    // rather than a negative time.
    const sys_days day = floor<days>(moment);
    const year_month_day date(day);
    const hh_mm_ss time(moment - day);
    return {static_cast<int>(date.year()),          static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count())};
}

std::optional<std::int64_t> ParseEpochSeconds(std::string_view text) {
    std::int64_t seconds = 0;
    const char* end = text.data() + text.size();
    // from_chars alone would accept a leading "-"; checking for digits first also refuses "+5", "
    // 5" and the empty text.
    const bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    if (!digitsOnly) return std::nullopt;
    const auto [stop, error] = std::from_chars(text.data(), end, seconds);
    // Overflow of int64 makes from_chars report an error; a value that fits but lies past
    // kLastEpochSecond is refused as well.
    if (error != std::errc() || stop != end || seconds > kLastEpochSecond) return std::nullopt;
    return seconds;
}

std::string FormatDateTime(std::uint8_t format, const DateTime& moment) {
    const std::string day = ZeroPadded(moment.day, 2);
    const std::string month = ZeroPadded(moment.month, 2);
    const std::string year = ZeroPadded(moment.year, 4);
    // The third and fourth characters of the padded year: a year of 1999 gives "99".
    const std::string shortYear = year.substr(2, 2);
    const std::string time = ZeroPadded(moment.hour, 2) + ":" + ZeroPadded(moment.minute, 2) +
                             ":" + ZeroPadded(moment.second, 2);
    const std::string shortMonth(kShortMonths[MonthIndex(moment)]);
    switch (format) {
        case 0: return day;
        case 1: return std::string(kLongMonths[MonthIndex(moment)]);
        case 2: return year;
        case 3: return day + " " + shortMonth + " " + year;
        case 4: return shortMonth + " " + day + " " + year;
        // With day 3 and month 4, formats 5 and 6 give "03/04/" and "04/03/", each followed by the
        // two-digit year.
        case 5: return day + "/" + month + "/" + shortYear;
        case 6: return month + "/" + day + "/" + shortYear;
        case 7: return day + "-" + month + "-" + shortYear;
        case 8: return month + "-" + day + "-" + shortYear;
        case 9: return time;
        case 10: return year + "/" + month + "/" + day + " " + time + " GMT";
        default: return {};
    }
}

std::string DateTimeStr(std::uint8_t format) {
    return FormatDateTime(format, CurrentDateTime());
}

}  // namespace vormel
