#pragma once
// Shows a window, waits until it is on screen, prints the peak resident memory and ends.

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <sys/resource.h>

inline int RunUntilShown(QWidget& w) {
    w.show();
    QTimer::singleShot(0, &w, [&w] {
        // Paint once, as a first frame does, before ending.
        w.repaint();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("maxrss_kb %ld\n", usage.ru_maxrss);
        QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}
