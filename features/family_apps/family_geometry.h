#pragma once

// The product screen's measures, from the screen's width: the side inset of its column (720
// wide and centred past 768) and the screenshot thumbnails (aspect 6 : 13); and the fit of
// one screenshot on a page of the viewer.

#include <QtCore/QObject>
#include <QtCore/QSizeF>
#include <QtQml/qqmlregistration.h>

namespace sq {

struct FamilyProductGeometry
{
    double sideInset = 20;
    double shotWidth = 140;
    double shotHeight = 140 * 13.0 / 6.0;
};

FamilyProductGeometry familyProductGeometry(double screenWidth);
// With the page's available width and height: h = height − 24 and w = h × 6 / 13, narrowed
// to width − 32 (and h = w × 13 / 6) when it does not fit.
QSizeF familyViewerShotFit(double availableWidth, double availableHeight);

// The same for the views. In QML: the singleton FamilyGeometry.
class FamilyGeometryRules : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(FamilyGeometry)
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE double sideInset(double screenWidth) const { return familyProductGeometry(screenWidth).sideInset; }
    Q_INVOKABLE double shotWidth(double screenWidth) const { return familyProductGeometry(screenWidth).shotWidth; }
    Q_INVOKABLE double shotHeight(double screenWidth) const { return familyProductGeometry(screenWidth).shotHeight; }
    Q_INVOKABLE QSizeF viewerFit(double availableWidth, double availableHeight) const
    {
        return familyViewerShotFit(availableWidth, availableHeight);
    }
};

} // namespace sq
