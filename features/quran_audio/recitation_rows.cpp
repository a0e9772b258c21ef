/*
 * Turns the provider's recitations into plain rows for the console, and fills the provider from
 * the packaged catalogues beforehand. The rows are copies, so a later merge or ranking shows only
 * after recitationRows is called again.
 */
#include "features/quran_audio/recitation_rows.h"

namespace sq {

QVariantMap RecitationRow::toVariant() const
{
    return {{QStringLiteral("id"), id},          {QStringLiteral("name"), name},
            {QStringLiteral("riwayah"), riwayah}, {QStringLiteral("timed"), timed},
            {QStringLiteral("isNew"), isNew},     {QStringLiteral("incomplete"), incomplete},
            {QStringLiteral("portrait"), portrait}};
}

QList<RecitationRow> recitationRows(const QuranAudioSourceProvider& provider, const QDateTime& moment,
                                    const std::function<QString(const Recitation&)>& portraitOf)
{
    QList<RecitationRow> rows;
    for (const Recitation& r : provider.recitationList()) {
        RecitationRow row;
        row.id = r.id;
        // Only a missing name falls through to the next one; a name that is present but empty is
        // kept as it is.
        row.name = r.arabicName.value_or(r.englishName.value_or(r.id));
        row.riwayah = r.riwayah;
        row.timed = r.isAyahTimed();
        row.isNew = provider.isNewRecitation(r.id, moment);
        row.incomplete = r.isIncomplete();
        // Calling an empty std::function throws, so the default argument leaves the portrait
        // empty.
        if (portraitOf)
            row.portrait = portraitOf(r);
        rows << row;
    }
    return rows;
}

int adoptCatalogues(QuranAudioSourceProvider& provider, const BundledQuranAudioCatalogs& catalogues)
{
    int merged = 0;
    if (catalogues.mp3quran) {
        const QList<Recitation> list = catalogues.mp3quran->toRecitations();
        provider.mergeRecitations(list);
        merged += int(list.size());
    }
    if (catalogues.selfHosted) {
        const QList<Recitation> list = catalogues.selfHosted->toRecitations({}, QuranAudioCatalog::kOwnSource);
        provider.mergeRecitations(list);
        merged += int(list.size());
        // A catalogue without a ranking leaves the provider's present one in place.
        if (catalogues.selfHosted->ranking)
            provider.setRanking(*catalogues.selfHosted->ranking);
    }
    // The sum of both list sizes: catalogues of 100 and 20 give 120, even if a voice is in both.
    return merged;
}

} // namespace sq
