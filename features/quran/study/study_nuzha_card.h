#pragma once

// The rules of the graded gharib glossary's card and list: the level link's words, the list's
// damped text scale, the source line, and the book a level opens (the glossary's part of that
// level among the encyclopedia-format collections, at the entry's article).

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

// "المستوى " and the level's ordinal word for 1 to 4, else its number in Western digits.
QString nuzhaLevelLine(int level);
// The list grows at six tenths of the shared scale's rate: 1 + 0.6 (scale − 1).
double nuzhaListScale(double scale);
QString nuzhaSourceLine();
// The folder of the first collection ending "nuzha_l<level>"; none for a level without one.
std::optional<QString> nuzhaCollectionOf(int level);
// What the article screen is pushed with for an entry ({level, topicId}) of a surah's ayah:
// the collection, the topic, the title "سورة <name>", the section "غريب القرآن", the start;
// none when the level has no collection.
std::optional<QVariantMap> nuzhaArticleProperties(const QVariantMap& entry, const QString& surahName);

// In QML: the singleton StudyNuzhaRules.
class StudyNuzhaRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString levelLine(int level) { return nuzhaLevelLine(level); }
    Q_INVOKABLE static double listScale(double scale) { return nuzhaListScale(scale); }
    Q_INVOKABLE static QString sourceLine() { return nuzhaSourceLine(); }
    // Opens the entry's article over the shell, titled by the tray's (an AyahTrayOverlayState)
    // surah; false (nothing) for a level without a book or a tray that is gone.
    Q_INVOKABLE static bool openBook(const QVariantMap& entry, QObject* tray);
};

} // namespace sq
