#pragma once

// The surah information card's side in C++: the facts the surah information view and screen
// are given, built fresh from the tray on every use ({surah, name, ayahCount, info}: the
// tray's surah, its name as the tray labels it (the number in the user's numerals while the
// names are not in), its ayah count or null while the counts are not in, the extras' surah
// information or null), and the door to the full screen ("SurahInfoScreen"). In QML the
// singleton StudySurahInfo.

#include <QtCore/QObject>
#include <QtCore/QVariantMap>
#include <QtQml/QJSValue>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

namespace sq {

class StudySurahInfo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static StudySurahInfo* create(QQmlEngine*, QJSEngine*);

    // The facts of the tray (an AyahTrayOverlayState); none when it is gone or disposed.
    static std::optional<QVariantMap> factsOf(QObject* tray);
    Q_INVOKABLE QVariantMap facts(QObject* tray) const { return factsOf(tray).value_or(QVariantMap()); }
    // Opens the full-screen surah information over the shell with a light tick, given the
    // facts and `onOpenAyah` (surah, ayah) for its ayah links (as `openAyahAction`); the tray
    // stays open under it.
    // Nothing (false) when the tray is gone or disposed, its surah has no information, or the
    // push is refused.
    Q_INVOKABLE bool open(QObject* tray, const QJSValue& onOpenAyah);

private:
    StudySurahInfo() = default;
};

} // namespace sq
