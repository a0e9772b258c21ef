#pragma once

// The similar-ayahs card: the loader's last step (the similar ayahs' verses and surah names,
// read a surah at a time) and the card's rules (the phrase each similar ayah shares with the
// tray's ayah, the groups by phrase, the marked typed text, the title, the copy text and the
// reader's sections). The card binds; these decide.

#include "data/quran/quran_models.h"
#include "data/study/asset_ayah_repositories.h"

#include <QtCore/QFuture>
#include <QtGui/QColor>
#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace sq {

class QuranRepository;

// The reads the loader needs of the Quran text.
struct SimilarAyahReads
{
    std::function<QFuture<QList<VerseModel>>(int surah)> versesOf;
    std::function<QFuture<QList<SurahModel>>()> surahs;
};
SimilarAyahReads similarAyahReads(const QuranRepository& quran);

// {surah, ayah, text, surahName} per similar ayah, in the asked order: one read of verses per
// surah involved and one of the surahs' names, all started before any is awaited. An ayah
// without its verse is left out (so is every ayah of a surah whose read fails); a surah without
// a name is named by its number in plain digits.
QFuture<QVariantList> similarAyahEntries(const SimilarAyahReads& reads, const QList<SimilarAyah>& similar);

// A run of an ayah's typed text, marked or not.
struct SimilarSpan
{
    QString text;
    bool marked = false;
    bool operator==(const SimilarSpan&) const = default;
};
// The ayah's words with the first place where the phrase's words all match (after
// normalizeForMatch) marked, as written in the ayah; one plain span when it is not found.
QList<SimilarSpan> similarHighlightSpans(const QString& text, const QString& phrase);

// The similar ayahs grouped by the phrase each shares with the tray's ayah (exact text), the
// groups in the order their phrases first come: [{phrase, tiles: [{surah, ayah, text, title,
// positions}]}], `title` the surah's name and the ayah's number in the numerals setting,
// `positions` the phrase's word positions for the printed words.
QVariantList similarPhraseGroups(const QString& trayText, const QVariant& entries);
// "المتشابهات", with the number of tanzil groups and similar ayahs when there are any.
QString similarCardTitle(int tanzilGroups, int similarAyahs);
// The clipboard's text in plain digits: the count line, then each group's phrase and its
// ayahs; empty without a similar ayah.
QString similarCopyText(const QVariantList& groups);
// One right-to-left section per similar ayah (its title as heading), then one per placement
// note (heading «ضبط المواضع», the study database as source); the tanzil groups left out.
QVariantList similarReaderSections(const QVariant& entries, const QVariant& notes);

// In QML: the singleton StudySimilarRules.
class StudySimilarRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QVariantList groups(const QString& trayText, const QVariant& entries)
    {
        return similarPhraseGroups(trayText, entries);
    }
    Q_INVOKABLE static QString title(int tanzilGroups, int similarAyahs) { return similarCardTitle(tanzilGroups, similarAyahs); }
    Q_INVOKABLE static QString copyText(const QVariantList& groups) { return similarCopyText(groups); }
    Q_INVOKABLE static QVariantList readerSections(const QVariant& entries, const QVariant& notes)
    {
        return similarReaderSections(entries, notes);
    }
    // The ayah's typed text as escaped rich text, the phrase in `markColour`.
    Q_INVOKABLE static QString highlighted(const QString& text, const QString& phrase, const QColor& markColour);
    // The source lines under the blocks.
    Q_INVOKABLE static QString tanzilSource();
    Q_INVOKABLE static QString phrasesSource();
    Q_INVOKABLE static QString notesSource();
};

} // namespace sq
