#pragma once
// Shows a window and prints, in microseconds since the launcher's timestamp (BENCH_T0_NS,
// nanoseconds of the real-time clock), when the window was first mapped (its first expose) and
// when its first frame had been painted and handed to the screen, then the peak resident memory;
// then ends. With BENCH_SETTLED_MS it stays that long more, doing what a start leaves for after
// its first frame, and prints the resident memory then ("settled_rss_kb").

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

namespace startup_probe {

inline long long MicrosSinceLaunch() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const char* t0 = std::getenv("BENCH_T0_NS");
    const long long nowNs = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    return t0 ? (nowNs - std::atoll(t0)) / 1000 : -1;
}

// With BENCH_PHASES set, where a start-up spends itself up to a point: microseconds since the
// launch ("<what>_us"), processor time of this thread and of the process ("_cpu", "_pcpu", in
// microseconds, the loading of the program included) and minor page faults ("_flt"). Faults
// count: on a virtual machine each one costs microseconds.
inline void Mark(const char* what) {
    if (!std::getenv("BENCH_PHASES"))
        return;
    const auto micros = [](clockid_t clock) {
        timespec t{};
        clock_gettime(clock, &t);
        return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
    };
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s_us %lld\n%s_cpu %lld\n%s_pcpu %lld\n%s_flt %ld\n", what, MicrosSinceLaunch(),
                what, micros(CLOCK_THREAD_CPUTIME_ID), what, micros(CLOCK_PROCESS_CPUTIME_ID), what,
                usage.ru_minflt);
}

class TProbe : public QObject {
public:
    explicit TProbe(QWidget& w) : FWidget(w) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (FMappedUs < 0 && FWidget.windowHandle() && watched == FWidget.windowHandle() &&
            event->type() == QEvent::Expose && FWidget.windowHandle()->isExposed())
            FMappedUs = MicrosSinceLaunch();
        // Children that cover the whole window leave it no paint of its own: any widget of the
        // window counts.
        if (!FPainted && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &FWidget) {
            FPainted = true;
            // Queued behind the paint, so it runs once the frame has been flushed.
            QTimer::singleShot(0, this, [this] { Finish(); });
        }
        return false;
    }

private:
    void Finish() {
#ifdef CALLGRIND_DUMP_STATS
        // Under callgrind, the first part of the profile is the start-up alone, without the
        // work left for after the first frame and the ending.
        CALLGRIND_DUMP_STATS;
#endif
        const long long paintedUs = MicrosSinceLaunch();
        Mark("end");
        if (paintedUs >= 0) {
            std::printf("mapped_us %lld\n", FMappedUs >= 0 ? FMappedUs : paintedUs);
            std::printf("painted_us %lld\n", paintedUs);
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("maxrss_kb %ld\n", usage.ru_maxrss);
        // Where the memory is, to find what start-up could leave for later.
        if (const char* path = std::getenv("BENCH_SMAPS")) {
            QFile in(QStringLiteral("/proc/self/smaps"));
            QFile out(QString::fromLocal8Bit(path));
            // Read to the end: a file of /proc has no size to copy by.
            if (in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly))
                out.write(in.readAll());
        }
        std::fflush(stdout);
        if (const char* settle = std::getenv("BENCH_SETTLED_MS")) {
            QTimer::singleShot(std::atoi(settle), this, [] {
                QFile statm(QStringLiteral("/proc/self/statm"));
                long pages = 0;
                if (statm.open(QIODevice::ReadOnly))
                    pages = statm.readAll().split(' ').value(1).toLong();
                std::printf("settled_rss_kb %ld\n", pages * (sysconf(_SC_PAGESIZE) / 1024));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
            return;
        }
        QCoreApplication::quit();
    }

    QWidget& FWidget;
    long long FMappedUs = -1;
    bool FPainted = false;
};

} // namespace startup_probe

inline int RunUntilShown(QWidget& w) {
    startup_probe::TProbe probe(w);
    // On the application: the native window, whose expose counts, is made only as it is shown.
    QCoreApplication::instance()->installEventFilter(&probe);
    startup_probe::Mark("built");
    w.show();
    startup_probe::Mark("shown");
    return QCoreApplication::exec();
}
