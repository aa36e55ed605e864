// Compiled only by the test that the history's build refuses Qt Gui: this must not compile.
#include <QColor>

QColor Probe() {
    return QColor();
}
