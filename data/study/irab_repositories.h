#pragma once

// The grammatical analysis of an ayah (Qalun numbering): the books' short morphology and
// i'rab entries of the study database's `sarf` table, each shared by a run of ayahs, and the
// classic i'rab of its own database, one text per Hafs ayah (a text that sends the reader to
// another ayah of the surah answered with that ayah's text under a lead line). Nothing fails;
// each is registered by type.

#include "data/study/study_query.h"
#include "data/study/study_records.h"

#include <QtCore/QFuture>

namespace sq {

class IrabRepository
{
public:
    explicit IrabRepository(StudyHandle handle = vererivoruHandle());
    // Each distinct content once, in id order, with its Qalun range and the earlier ayah it
    // continues.
    QFuture<QList<SarfEntry>> getEntries(int surah, int ayah) const;
    // The entries as one labelled text; none without entries.
    QFuture<std::optional<QString>> getFullIrab(int surah, int ayah) const;
    // The labelled text of entries already read.
    static std::optional<QString> fullIrabOf(const QList<SarfEntry>& entries);

private:
    StudyHandle m_handle;
};

class IrabClassicRepository
{
public:
    explicit IrabClassicRepository(StudyHandle handle = irabClassicHandle());
    QFuture<std::optional<QString>> getIrab(int surah, int ayah) const;

    // The ayah number a classic text refers to ("⟵" texts), Western or Arabic-Indic digits.
    static std::optional<int> referencedAyah(const QString& text);

private:
    StudyHandle m_handle;
};

} // namespace sq
