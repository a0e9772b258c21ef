#pragma once

#include <QtCore/QObject>
#include <QtCore/QRectF>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace sq {

// What the menu's views read of its rules. In QML: the singleton ReaderMenu.
class ReaderMenu : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The table (readerMenuSectionsForQml), built now from the chrome in force.
    Q_INVOKABLE static QVariantList sections(bool overviewAvailable);
    Q_INVOKABLE static QStringList returnableIds(bool overviewAvailable);
    // {left, top, width, maxHeight, growsFromRight} of placeReaderMenuCard.
    Q_INVOKABLE static QVariantMap placement(double windowWidth, double windowHeight, const QRectF& anchor,
                                             double bottomInset);
    Q_INVOKABLE static QRectF fallbackAnchor(double windowWidth);
    // Whether the menu offers the two-page overview: not in continuous reading, nor in a
    // landscape window that is not a tablet.
    Q_INVOKABLE static bool overviewAvailable(bool continuous, double windowWidth, double windowHeight);
    Q_INVOKABLE static QString testEnvironment(const QString& name);
    // The test screens' light or dark palette.
    Q_INVOKABLE static void useGalleryPalette(bool dark);
};

} // namespace sq
