#pragma once
// The processor time of the whole process, for the benchmarks: on a shared machine the wall
// clock also counts what the others run.

#include <ctime>

inline double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
