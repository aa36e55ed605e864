#pragma once
// Writes that fail as on a nearly full disk, whoever runs the test: the process's file-size
// limit is lowered while a function runs, and the signal that would end the process at the
// limit is ignored, so that the write itself fails (EFBIG) as it does when the space runs out.

#include <QScopeGuard>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

template <typename F> void WithFileSizeLimit(rlim_t limit, F function) {
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = limit;
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto restore = qScopeGuard([&] {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedHandler);
    });
    function();
}
