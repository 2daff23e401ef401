#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace vormel {

// The remarks that the Pascal code generator puts behind labels and jumps.
inline constexpr std::array<std::string_view, 23> kRemarks = {
    "hmm...",          "opps!",           "sorry ;)",     "pardon",
    "hey-hey!",        "yah-o-o!",        "pooh!",        "whack...",
    "blah!",           "what the hell?!", "so sorry",     "beg for excuse",
    "faugh!",          "foo :*)",         ";)",           ":(",
    "do you like it?", "come on baby",    "damn...",      "nice, eh?",
    "(c) Microsoft",   "must die",        "spaghetti rules"};

// Draws a number uniformly from 0..bound-1.
using RandomSource = std::function<std::uint32_t(std::uint32_t bound)>;

// Seeds the process-wide pseudo-random generator from the time of day; both
// programs call it once at start-up.
void SeedRandomFromClock();

// Seeds it with Seed: the remarks that follow are the same in every run.
void SeedRandom(std::uint32_t seed);

// Replaces the random source (tests pin remarks with it); an empty function
// restores the pseudo-random generator.
void SetRandomSource(RandomSource source);

std::string_view RandomRemark();

}  // namespace vormel
