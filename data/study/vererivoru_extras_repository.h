#pragma once

// What the study database holds for an ayah beyond tafsir: the books on its reasons of
// revelation, the notes on similar ayahs, the rulings notes (written notes, then talk clips
// retitled), the fatwas, the abrogation passages and the information of its surah; and the
// question-and-answer sets. Every ayah is given in the edition's Qalun numbering and queried
// under its Hafs ayahs. Nothing here fails: no database or any error answers the empty result
// (rows already built are dropped). Registered by type.
//
// The ten readings' differences of an ayah's words (qiraatAshr) come from the word readings
// index of the registered StudyContentRepository, the words spelled from the registered
// QuranRepository's text of the ayah.

#include "data/study/qiraat_repository.h"
#include "data/study/study_query.h"
#include "data/study/study_records.h"

#include <QtCore/QFuture>

namespace sq {

class VererivoruExtrasRepository
{
public:
    // `registry` (none: the global one) is where qiraatAshr finds the study content and the
    // Quran text.
    explicit VererivoruExtrasRepository(StudyHandle handle = vererivoruHandle(), ServiceRegistry* registry = nullptr);

    QFuture<QList<AsbabBookEntry>> asbabBooks(int surah, int ayah) const;
    QFuture<QList<StudyNote>> mutashabihatNotes(int surah, int ayah) const;
    QFuture<QList<StudyNote>> ahkam(int surah, int ayah) const;
    QFuture<QList<StudyNote>> fatwas(int surah, int ayah) const;
    QFuture<QList<NasekhEntry>> nasekh(int surah, int ayah) const;
    QFuture<std::optional<SurahInfo>> surahInfo(int surah) const;

    QFuture<QList<QaSet>> qaSets() const;
    QFuture<QList<QaItem>> qaItems(qint64 setId) const;
    QFuture<QList<QaItem>> qaForAyah(int surah, int ayah) const;

    // The records of the ayah's words that have reading data, in word order; empty when
    // there are none or on any error.
    QFuture<QList<QiraaAshrWord>> qiraatAshr(int surah, int ayah) const;
    // The words of an ayah's text: without Arabic-Indic digits, the hizb sign or empty pieces.
    static QStringList spokenWords(const QString& ayahText);

    // The line crediting a fatwa: the mufti, then the site's Arabic name, joined by " · ".
    static QString fatwaSource(const std::optional<QString>& mufti, const std::optional<QString>& sourceUrl);

private:
    template <class R>
    QFuture<R> perAyah(int surah, int ayah, std::function<R(Transaction&, const QList<int>&)> work) const;

    StudyHandle m_handle;
    ServiceRegistry* m_registry;
};

} // namespace sq
