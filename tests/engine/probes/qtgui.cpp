// Compiled as engine code is, this must not build (see CMakeLists.txt).
#include <QtGui/QColor>
