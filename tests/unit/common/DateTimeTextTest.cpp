/*
 * Checks the date and time text helpers: hexadecimal numbers, the eleven formats of
 * FormatDateTime, the clock that DateTimeStr reads, conversion of epoch seconds to a UTC DateTime,
 * and parsing of epoch seconds. SetClock pins the clock for one test and is given nullptr at its
 * end, so that the following test reads the real system clock under a changed time zone.
 */
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "common/DateTimeText.h"

using namespace vormel;

TEST(HexStr, WritesUpperCaseDigitsWithoutLeadingZeros) {
    // Negative numbers come out as their 32-bit two's complement: -1 gives FFFFFFFF, and the
    // lowest int32 gives 80000000.
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {0, "0"}, {255, "FF"}, {16, "10"}, {4096, "1000"}, {0x1234ABCD, "1234ABCD"},
        {-1, "FFFFFFFF"}, {-2147483647 - 1, "80000000"}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(HexStr(value), expected) << value;
}

TEST(FormatDateTime, ComposesEveryFormat) {
    // Every field is below ten, so each case shows where zeros are padded: day 5 becomes 05 in
    // format 0, and the year 2001 becomes 01 in formats 5 to 8.
    const DateTime moment{2001, 3, 5, 9, 5, 3};
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "05"},          {1, "March"},         {2, "2001"},     {3, "05 Mar 2001"},
        {4, "Mar 05 2001"}, {5, "05/03/01"},      {6, "03/05/01"}, {7, "05-03-01"},
        {8, "03-05-01"},    {9, "09:05:03"},      {10, "2001/03/05 09:05:03 GMT"},
        {11, ""},           {255, ""}};
    for (const auto& [format, expected] : cases) {
        EXPECT_EQ(FormatDateTime(static_cast<std::uint8_t>(format), moment), expected) << format;
    }
}

TEST(FormatDateTime, KeepsTheTraditionalMonthNamesAndWideNumbers) {
    EXPECT_EQ(FormatDateTime(1, {2000, 9, 1, 0, 0, 0}), "Septemnber");
    EXPECT_EQ(FormatDateTime(3, {2001, 5, 1, 0, 0, 0}), "01 May 2001");
    EXPECT_EQ(FormatDateTime(5, {2000, 11, 28, 0, 0, 0}), "28/11/00");
    EXPECT_EQ(FormatDateTime(6, {2000, 11, 28, 0, 0, 0}), "11/28/00");
    // A five-digit year is written whole, not cut to four digits.
    EXPECT_EQ(FormatDateTime(2, {12345, 1, 1, 0, 0, 0}), "12345");
}

TEST(DateTimeStr, ReadsTheClock) {
    SetClock([] { return DateTime{2000, 11, 28, 14, 3, 7}; });
    EXPECT_EQ(DateTimeStr(10), "2000/11/28 14:03:07 GMT");
    SetClock(nullptr);
}

// The time labelled GMT is UTC, whatever the time zone: here nine hours ahead
// of UTC, so that a local time would show.
TEST(CurrentDateTime, ReadsTheSystemClockInUtc) {
    const char* const zone = std::getenv("TZ");
    // The text is copied at once, since the setenv below may change what getenv pointed to.
    const std::string savedZone = zone != nullptr ? zone : "";
    // JST-9 is a POSIX zone nine hours east of UTC, and tzset makes localtime_r use it.
    setenv("TZ", "JST-9", 1);
    tzset();
    const auto asText = [](const std::tm& moment) {
        return FormatDateTime(10, {moment.tm_year + 1900, moment.tm_mon + 1, moment.tm_mday, moment.tm_hour,
                                   moment.tm_min, moment.tm_sec});
    };
    // The clock the program reads: time() may read a coarser one that lags
    // behind it across a second's turn.
    const auto secondsNow = [] {
        return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    };
    // Reading the clock before and after the call brackets it: if a second turns in between, the
    // text must match one of the two.
    const std::time_t before = secondsNow();
    const std::string now = DateTimeStr(10);
    const std::time_t after = secondsNow();
    std::tm utcBefore{}, utcAfter{}, local{};
    gmtime_r(&before, &utcBefore);
    gmtime_r(&after, &utcAfter);
    localtime_r(&before, &local);
    // The zone is put back before the checks, so a failing expectation still leaves TZ as it was.
    if (zone != nullptr) {
        setenv("TZ", savedZone.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    EXPECT_TRUE(now == asText(utcBefore) || now == asText(utcAfter)) << now << " at " << asText(utcBefore);
    // Local time and UTC are nine hours apart, so their hours always differ; this shows that the
    // zone change took effect.
    EXPECT_NE(local.tm_hour, utcBefore.tm_hour);
}

TEST(UtcDateTime, CountsSecondsFromTheEpochInUtc) {
    // 983783103 seconds is 2001/03/05 09:05:03, and 951825599 falls on the leap day of 2000, one
    // second before noon.
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {0, "1970/01/01 00:00:00 GMT"},
        {983783103, "2001/03/05 09:05:03 GMT"},
        {951825599, "2000/02/29 11:59:59 GMT"},
        {kLastEpochSecond, "9999/12/31 23:59:59 GMT"}};
    for (const auto& [seconds, expected] : cases) EXPECT_EQ(FormatDateTime(10, UtcDateTime(seconds)), expected);
}

TEST(ParseEpochSeconds, TakesDecimalDigitsUpToTheLastSecondOfTheYear9999) {
    EXPECT_EQ(ParseEpochSeconds("0"), 0);
    EXPECT_EQ(ParseEpochSeconds("0000983783103"), 983783103);
    EXPECT_EQ(ParseEpochSeconds("253402300799"), kLastEpochSecond);
    // 184467440737095516160 is ten times 2 to the 64th, so it overflows a 64-bit count;
    // 253402300800 is one past kLastEpochSecond.
    for (const std::string_view bad : {"", "+1", "-1", "1.5", "12a", "253402300800", "184467440737095516160"}) {
        EXPECT_EQ(ParseEpochSeconds(bad), std::nullopt) << bad;
    }
}
