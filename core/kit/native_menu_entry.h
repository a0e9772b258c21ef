#pragma once

#include <QtCore/QObject>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace sq {

// One entry of an overflow menu: id, title, optional subtitle, a system symbol name and
// whether it is destructive. In QML: NativeMenu.entry({...}) and NativeMenu.toJson(entry).
struct NativeMenuEntry
{
    QString id;
    QString title;
    QString subtitle;
    QString symbol;
    bool destructive = false;

    // Keys in order: "id", "title", "subtitle" (only when present), "symbol", "destructive"
    // (only when true).
    QVariantList toJsonPairs() const;
    QVariantMap toJson() const;
};

class NativeMenu : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The entry's JSON map; its keys in order as `[[key, value], ...]` by `jsonPairs`.
    Q_INVOKABLE static QVariantMap toJson(const QVariantMap& entry);
    Q_INVOKABLE static QVariantList jsonPairs(const QVariantMap& entry);
    static NativeMenuEntry fromMap(const QVariantMap& entry);
};

} // namespace sq
