#pragma once

// What the views of a tafsir book read beside its map: the file of its packaged cover. In QML:
// the singleton TafsirBookLook.

#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtQml/qqmlregistration.h>

namespace sq {

class TafsirBookLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The packaged picture of that asset key as a file; empty for none or a missing file.
    Q_INVOKABLE static QUrl coverUrl(const QString& asset);
};

} // namespace sq
