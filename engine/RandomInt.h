#pragma once
// The program's random source: a 32-bit linear congruential generator. One is shared by the
// whole process and seeded once from the clock; a test with a seed of its own draws from a
// source of its own, so that nothing drawn before changes its expressions.

#include <cstdint>

class TRandomSource {
public:
    explicit TRandomSource(std::uint32_t seed) : FState(seed) {}
    void Seed(std::uint32_t seed) { FState = seed; }
    std::uint32_t State() const { return FState; }
    // A uniform integer in 0 .. width - 1 (0 for width 0).
    std::uint32_t Draw(std::uint32_t width);

private:
    std::uint32_t FState;
};

// The process-wide source.
TRandomSource& SharedRandom();

void RandomSeed(std::uint32_t seed);
std::uint32_t RandomState();
std::uint32_t RandomDraw(std::uint32_t width);
// A seed for a test file: any 32-bit value, taken from the shared source.
std::uint32_t FreshSeed();
// The state a test's seed starts its source with. The generator's first draws follow its
// state closely, so neighbouring seeds would start alike; mixed, any two seeds give
// unrelated tests, and one seed the same test everywhere.
std::uint32_t MixedSeed(std::uint32_t seed);

// One integer in low .. high, or errorValue: when low > high, or when zero is not allowed and
// every one of the tries drew 0.
std::int32_t RandomInt(TRandomSource& source, std::int32_t low, std::int32_t high,
                       std::int32_t errorValue, bool zeroAllowed, std::uint8_t tries);
std::int32_t RandomInt(std::int32_t low, std::int32_t high, std::int32_t errorValue,
                       bool zeroAllowed, std::uint8_t tries);
