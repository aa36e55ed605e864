#pragma once
// Icons from the program's SVG pictures. Each size and mode is rasterised once, and the sizes
// the first window shows come ready from the build; Qt's own SVG icon engine reads the file
// again for every size it is asked about, on every paint. Sizes, placement and the disabled
// look are those of that engine, so the icons look the same.

#include <QIcon>
#include <QString>

QIcon SvgIcon(const QString& fileName);
