#pragma once
// The stopwatch's clock as the tests drive it: installed with SetPreciseTickSource(FakeClock),
// every reading of the program's millisecond clock is gFakeNow, which only the test moves.

#include <cstdint>

// 1000 until a test sets it; it moves only when a test moves it.
extern std::int64_t gFakeNow;

std::int64_t FakeClock();
