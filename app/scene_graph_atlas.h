#pragma once

#include <QtCore/QSize>

namespace sq {

// Under a GPU backend Qt Quick packs the small images it shows into one texture, made whole at
// the first such image and kept for the window's life. By default Qt sizes it from the window:
// the next powers of two of its size, 2048 x 1024 (8 MB) for a 1280 x 860 window, four times
// that on a screen at 200 %. The program's images that go there are few and small: its icon on
// the splash (240 pixels), the about and notice icons (112, 152), the voices' 36-pixel
// portraits; so the splash alone made the whole texture. A 512-pixel square (1 MB) holds all of
// them at once; an image of 256 pixels or more gets a texture of its own, as any image too large
// for the atlas does.
inline constexpr int kSceneGraphAtlasSide = 512;

// Sets the atlas to that square, before the first window: Qt reads the size when a window's
// scene graph starts. A size the environment gives (QSG_ATLAS_WIDTH or QSG_ATLAS_HEIGHT) is the
// user's: then neither is set, and Qt sizes a side not given from the window.
void chooseSceneGraphAtlas();

// The atlas the next window's scene graph makes, as the environment now says: each side in
// pixels, 0 for a side Qt sizes from the window.
QSize sceneGraphAtlasSize();

} // namespace sq
