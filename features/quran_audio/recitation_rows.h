#pragma once

#include "packages/quran_audio/quran_audio_catalog.h"
#include "packages/quran_audio/quran_audio_source_provider.h"

#include <QtCore/QDateTime>
#include <QtCore/QVariantList>

#include <functional>

namespace sq {

// One line of the console's voice list.
struct RecitationRow
{
    QString id;
    QString name; // the Arabic name, else the English one, else the id
    QString riwayah;
    bool timed = false;
    bool isNew = false;
    bool incomplete = false;
    QString portrait; // an image source, empty for none

    QVariantMap toVariant() const;
    bool operator==(const RecitationRow& other) const = default;
};

// The provider's voices in display order, as the console lists them, each with the image
// source portraitOf gives (none without it).
QList<RecitationRow> recitationRows(const QuranAudioSourceProvider& provider, const QDateTime& moment,
                                    const std::function<QString(const Recitation&)>& portraitOf = {});

// Merges the packaged catalogues into the provider the way the download controller adopts
// them: the public one's recitations, then the maker's (under its own source label) and its
// ranking. Returns how many recitations were merged.
int adoptCatalogues(QuranAudioSourceProvider& provider, const BundledQuranAudioCatalogs& catalogues);

} // namespace sq
