/*
 * Each reading is gFakeNow, which starts at 1000.
 */
#include "FakeClock.h"

std::int64_t gFakeNow = 1000;

std::int64_t FakeClock() {
    return gFakeNow;
}
