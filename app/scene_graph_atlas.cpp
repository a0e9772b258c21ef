#include "app/scene_graph_atlas.h"

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

namespace sq {

namespace {

constexpr char kWidth[] = "QSG_ATLAS_WIDTH";
constexpr char kHeight[] = "QSG_ATLAS_HEIGHT";

} // namespace

void chooseSceneGraphAtlas()
{
    if (qEnvironmentVariableIsSet(kWidth) || qEnvironmentVariableIsSet(kHeight))
        return;
    const QByteArray side = QByteArray::number(kSceneGraphAtlasSide);
    qputenv(kWidth, side);
    qputenv(kHeight, side);
}

QSize sceneGraphAtlasSize()
{
    // As Qt reads them: a number, else the window's.
    return {qEnvironmentVariableIntValue(kWidth), qEnvironmentVariableIntValue(kHeight)};
}

} // namespace sq
