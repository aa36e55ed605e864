#pragma once
// Shows a window and, once it has painted its first frame, prints how long that took since the
// launcher's timestamp (BENCH_T0_NS, nanoseconds of the real-time clock) and the peak resident
// memory; then ends.

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>

inline int RunUntilShown(QWidget& w) {
    w.show();
    QTimer::singleShot(0, &w, [&w] {
        w.repaint();
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        const char* t0 = std::getenv("BENCH_T0_NS");
        const long long nowNs = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
        if (t0)
            std::printf("shown_us %lld\n", (nowNs - std::atoll(t0)) / 1000);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("maxrss_kb %ld\n", usage.ru_maxrss);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}
