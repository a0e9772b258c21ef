#pragma once

// The thematic-tafsir card: the tray's section of the encyclopedia topics that cite the ayah
// (every hit, and the rows of the first six resolved against the encyclopedia's index), the
// count and "more topics" lines, and the article a row opens. The card binds; these decide.

#include "features/mawsuah/data/mawsuah_ayah_index.h"
#include "features/mawsuah/data/mawsuah_index.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace sq {

// The rows shown at most; the rest are counted in a line under them.
inline constexpr int kMawsuahShownHits = 6;

// The section's value: {entries: [{topicId, headingIndex}] (every hit), rows: one per hit of
// the first six, indexed: whether the index could be read}. A row is {topicId, title,
// subtitle, section, headingIndex}, or {missing: true} when the index has no such topic (the
// row stays, so later hits do not move up). The subtitle joins the section's title and the
// cited heading's (when the hit's index is within the topic's headings) with " › ".
QVariantMap mawsuahSectionValue(const QList<MawsuahAyahHit>& hits, const MawsuahIndex* index);
// The line for n more topics than the rows show, n through the numerals setting.
QString mawsuahMoreTopics(int n);
// The header's count: n through the numerals setting and " موضوعًا", whatever n.
QString mawsuahHitCount(int n);
// What the article screen is pushed with for a row: the encyclopedia's folder, the topic, its
// title, the section's title (none when it has none) and the cited heading.
QVariantMap mawsuahArticleProperties(const QVariantMap& row);

// In QML: the singleton StudyMawsuahRules.
class StudyMawsuahRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString moreTopics(int n) { return mawsuahMoreTopics(n); }
    Q_INVOKABLE static QString hitCount(int n) { return mawsuahHitCount(n); }
    // Opens a row's article over the shell; false (nothing) for a missing topic or a tray (an
    // AyahTrayOverlayState) that is gone.
    Q_INVOKABLE static bool openArticle(const QVariantMap& row, QObject* tray);
};

} // namespace sq
