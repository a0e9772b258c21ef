#pragma once

#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtQml/qqmlregistration.h>

namespace sq {

// How a page asset is drawn, by its kind: a vector page of the edition (".svgz", recoloured
// by layer), a plain SVG, or a raster image.
enum class MushafAssetKind { VectorPage, Svg, Raster };
MushafAssetKind mushafAssetKind(const QString& asset);

// QML's view of the page assets: LibyanMushafAssets.kind(asset), .url(asset).
class LibyanMushafAssets : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Kind { VectorPage, Svg, Raster };
    Q_ENUM(Kind)

    using QObject::QObject;

    Q_INVOKABLE static int kind(const QString& asset) { return int(mushafAssetKind(asset)); }
    // The file of a packaged asset, empty when the key is invalid or the asset is missing.
    Q_INVOKABLE static QUrl url(const QString& asset);
};

} // namespace sq
