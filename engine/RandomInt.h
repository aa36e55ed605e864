#pragma once
// The program's one random source: a 32-bit linear congruential generator shared by the whole
// process, seeded once from the clock; setting the seed reproduces a test.

#include <cstdint>

void RandomSeed(std::uint32_t seed);
std::uint32_t RandomState();
// A uniform integer in 0 .. width - 1 (0 for width 0).
std::uint32_t RandomDraw(std::uint32_t width);

// One integer in low .. high, or errorValue: when low > high, or when zero is not allowed and
// every one of the tries drew 0.
std::int32_t RandomInt(std::int32_t low, std::int32_t high, std::int32_t errorValue,
                       bool zeroAllowed, std::uint8_t tries);
