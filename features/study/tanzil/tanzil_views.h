#pragma once

// The memorisation group's fixed texts as QML asks for them (the singleton TanzilViews).

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace sq {

class TanzilViews : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The sheet's source line; over the sample groups, the sample's own.
    Q_INVOKABLE QString sourceLine() const;
    Q_INVOKABLE QString placesText(int n) const;
};

} // namespace sq
