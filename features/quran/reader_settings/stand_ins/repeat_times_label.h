#pragma once

#include <QtCore/QString>

namespace sq {

// Stand-in for the recitation interface's label of a repeat count: 1 "مرة واحدة", 2 "مرتان",
// 3 to 10 "<n> مرات", −1 "بلا توقف", any other "<n> مرة"; numbers through the numerals
// formatter. The recitation interface's work replaces it.
QString repeatTimesLabel(int n);

} // namespace sq
