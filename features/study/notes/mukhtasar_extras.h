#pragma once

// What the short tafsir adds under its text in the tray: the surah's aims, the benefits drawn
// from the ayahs and the thematic passage the ayah belongs to, closed by its source line. In
// QML the singleton MukhtasarExtrasRules answers over the maps the panel holds
// ({fromAyah, toAyah, texts}).

#include "data/study/study_content_repository.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

namespace sq {

// Every text of every benefit note, note after note.
QStringList mukhtasarBenefits(const QList<AyahRangeNote>& benefits);
// "المقطع الموضوعي: الآية ٥" or "المقطع الموضوعي: الآيات ٥‥٩", through the numerals.
QString mukhtasarPassageLine(const AyahRangeNote& passage);
// Nothing to show: no aims, no benefit text and no passage (not even the source line).
bool mukhtasarExtrasEmpty(const std::optional<QString>& aims, const QList<AyahRangeNote>& benefits,
                          const std::optional<AyahRangeNote>& passage);

class MukhtasarExtrasRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static MukhtasarExtrasRules* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE QStringList benefits(const QVariantList& notes) const;
    // Empty for no passage (null or undefined).
    Q_INVOKABLE QString passageLine(const QVariant& passage) const;
    // "المصدر: " and the short tafsir's publisher over real data, the sample's line otherwise.
    Q_INVOKABLE QString sourceLine() const;

private:
    MukhtasarExtrasRules() = default;
};

} // namespace sq
