#pragma once

#include <QtGui/QImage>

namespace sq::sample_assets {

// This system's mark in white on the accent's gold, `size` pixels square: the family-apps
// icon and, through tools/app_icon, the executable's icon.
QImage drawFamilyAppIcon(int size);

} // namespace sq::sample_assets
