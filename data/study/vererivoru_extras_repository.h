#pragma once

// What the study database holds for an ayah beyond tafsir: the books on its reasons of
// revelation, the notes on similar ayahs, the rulings notes (written notes, then talk clips
// retitled), the fatwas, the abrogation passages and the information of its surah; and the
// question-and-answer sets. Every ayah is given in the edition's Qalun numbering and queried
// under its Hafs ayahs. Nothing here fails: no database or any error answers the empty result
// (rows already built are dropped). Registered by type.

#include "data/study/study_query.h"
#include "data/study/study_records.h"

#include <QtCore/QFuture>

namespace sq {

class VererivoruExtrasRepository
{
public:
    explicit VererivoruExtrasRepository(StudyHandle handle = vererivoruHandle());

    QFuture<QList<AsbabBookEntry>> asbabBooks(int surah, int ayah) const;
    QFuture<QList<StudyNote>> mutashabihatNotes(int surah, int ayah) const;
    QFuture<QList<StudyNote>> ahkam(int surah, int ayah) const;
    QFuture<QList<StudyNote>> fatwas(int surah, int ayah) const;
    QFuture<QList<NasekhEntry>> nasekh(int surah, int ayah) const;
    QFuture<std::optional<SurahInfo>> surahInfo(int surah) const;

    QFuture<QList<QaSet>> qaSets() const;
    QFuture<QList<QaItem>> qaItems(qint64 setId) const;
    QFuture<QList<QaItem>> qaForAyah(int surah, int ayah) const;

    // The line crediting a fatwa: the mufti, then the site's Arabic name, joined by " · ".
    static QString fatwaSource(const std::optional<QString>& mufti, const std::optional<QString>& sourceUrl);

private:
    template <class R>
    QFuture<R> perAyah(int surah, int ayah, std::function<R(Transaction&, const QList<int>&)> work) const;

    StudyHandle m_handle;
};

} // namespace sq
