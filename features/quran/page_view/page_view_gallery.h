#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace sq {

// What the page-view test screen needs from C++: the page assets by number and, in test
// mode only, its start-up settings from the environment.
class PageViewGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString pageAsset(int page);
    // The variable's value in test mode, else empty.
    Q_INVOKABLE static QString testEnvironment(const QString& name);
    // The page box's width over its height (the edition's page art).
    Q_INVOKABLE static double pageAspect() { return 3904.0 / 5504.0; }
};

} // namespace sq
