#include "RandomInt.h"

#include <chrono>

namespace {

std::uint32_t InitialSeed() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(ticks);
}

} // namespace

std::uint32_t TRandomSource::Draw(std::uint32_t width) {
    FState = FState * 134775813u + 1u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(width) * FState) >> 32);
}

TRandomSource& SharedRandom() {
    static TRandomSource source(InitialSeed());
    return source;
}

void RandomSeed(std::uint32_t seed) {
    SharedRandom().Seed(seed);
}

std::uint32_t RandomState() {
    return SharedRandom().State();
}

std::uint32_t RandomDraw(std::uint32_t width) {
    return SharedRandom().Draw(width);
}

std::uint32_t FreshSeed() {
    // One step of the shared source gives its whole 32-bit state, every value possible.
    SharedRandom().Draw(0);
    return SharedRandom().State();
}

std::uint32_t MixedSeed(std::uint32_t seed) {
    // The finaliser of MurmurHash3: every bit of the seed reaches every bit of the state.
    seed ^= seed >> 16;
    seed *= 0x85EBCA6Bu;
    seed ^= seed >> 13;
    seed *= 0xC2B2AE35u;
    seed ^= seed >> 16;
    return seed;
}

std::int32_t RandomInt(TRandomSource& source, std::int32_t low, std::int32_t high,
                       std::int32_t errorValue, bool zeroAllowed, std::uint8_t tries) {
    if (low > high)
        return errorValue;
    if (low == high)
        return low;
    // The width and the sum wrap in 32 bits, so only the whole 32-bit range is not uniform.
    const std::uint32_t width =
        static_cast<std::uint32_t>(high) - static_cast<std::uint32_t>(low) + 1u;
    auto draw = [&] {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(low) + source.Draw(width));
    };
    if (zeroAllowed)
        return draw();
    for (int i = 0; i < tries; ++i) {
        const std::int32_t v = draw();
        if (v != 0)
            return v;
    }
    return errorValue;
}

std::int32_t RandomInt(std::int32_t low, std::int32_t high, std::int32_t errorValue,
                       bool zeroAllowed, std::uint8_t tries) {
    return RandomInt(SharedRandom(), low, high, errorValue, zeroAllowed, tries);
}
