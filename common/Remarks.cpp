/*
 * Picks remarks from a table by index, drawn from an installed source when one is set and
 * otherwise from a seeded, process-wide generator.
 */
#include "common/Remarks.h"

#include <chrono>
#include <random>
#include <utility>

namespace vormel {

namespace {

std::mt19937& Generator() {
    static std::mt19937 generator;
    return generator;
}

RandomSource& Source() {
    static RandomSource source;
    return source;
}

std::uint32_t Draw(std::uint32_t bound) {
    // The source's answer is taken modulo Bound, so an out-of-range answer still indexes the
    // table: 30 with 23 remarks gives 7.
    if (Source()) return Source()(bound) % bound;
    return std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(Generator());
}

}  // namespace

void SeedRandomFromClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    Generator().seed(static_cast<std::mt19937::result_type>(
        std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
}

void SeedRandom(std::uint32_t seed) { Generator().seed(seed); }

void SetRandomSource(RandomSource source) { Source() = std::move(source); }

std::string_view RandomRemark() { return kRemarks[Draw(kRemarks.size())]; }

}  // namespace vormel
