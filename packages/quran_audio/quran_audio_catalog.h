#pragma once

// The recitation catalogues: the public recitation service's reciter list with its timing
// reads, and the maker's own list of the same shape with a ranking and portraits; their
// conversion into recitations, the packaged copies, and the user's own order of reciters.

#include "core/json/json_value.h"
#include "packages/quran_audio/recitation.h"
#include "packages/quran_audio/reciter_ranking.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPair>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <optional>

namespace sq {

// One edition of a reciter in a catalogue.
struct Mp3QuranMoshaf
{
    qint64 id = 0;
    QString name;   // the edition's narration label
    QString server; // base address of its surah files
    QList<int> surahs;       // ascending, 1..114
    QList<int> timingSurahs; // surahs with word timings on the catalogue's server
    QMap<int, SurahAudioIdentity> surahAudio;
    std::optional<QString> slug;  // the recitation id the catalogue asks for
    std::optional<QString> image; // the reciter's portrait

    // JsonFormatError when "id" is missing or not a number.
    static Mp3QuranMoshaf fromJson(const JsonValue& value);
};

struct Mp3QuranCatalogReciter
{
    qint64 id = 0;
    QString name;
    QList<Mp3QuranMoshaf> moshaf;
};

struct Mp3QuranReadTiming
{
    qint64 id = 0;
    QString rewaya;
    QString server;

    bool isQaloon() const { return rewaya.contains(QStringLiteral("قالون")); }
};

// A catalogue's portraits: recitation id to address, or none where the portrait was withdrawn;
// in the catalogue's order.
using ReciterPortraitMap = QList<QPair<QString, std::optional<QString>>>;

// None unless an object; text values kept (blank ones as none), null as none, others skipped.
std::optional<ReciterPortraitMap> reciterPortraitsFromJson(const JsonValue& value);

struct QuranAudioCatalog
{
    static inline const QString kOwnSource = QStringLiteral("قِرفة");

    QList<Mp3QuranCatalogReciter> reciters;
    QList<Mp3QuranReadTiming> reads;
    std::optional<ReciterRanking> ranking;
    std::optional<ReciterPortraitMap> portraits;

    // One recitation per edition, in catalogue order. Editions whose id is unsafe or whose
    // server is not an address we fetch from are skipped (logged); editions with timing
    // surahs register them as the server's word-timing coverage of their id.
    QList<Recitation> toRecitations(const QSet<QString>& wordTimingSlugs = {},
                                    const QString& source = Recitation::kDefaultSource) const;
};

// JsonFormatError when a document does not have the catalogue's shapes.
QuranAudioCatalog quranAudioCatalogFromEnvelopes(const JsonValue& reciters, const std::optional<JsonValue>& reads);

// Trimmed, "." and ".." segments removed, one trailing "/" dropped.
QString normalizeCatalogServer(const QString& server);

// The packaged catalogues under "assets/data/quran_audio/catalog". A missing or undecodable
// file counts as absent; errors of building a catalogue pass to the caller.
struct BundledQuranAudioCatalogs
{
    std::optional<QuranAudioCatalog> mp3quran;
    std::optional<QuranAudioCatalog> selfHosted;
};
inline constexpr char kQuranAudioCatalogFolder[] = "assets/data/quran_audio/catalog";
QFuture<BundledQuranAudioCatalogs> loadBundledQuranAudioCatalogs();
// The same from the three files' bytes (none for a missing one), on the calling thread.
BundledQuranAudioCatalogs bundledQuranAudioCatalogsFrom(const std::optional<QByteArray>& reciters,
                                                       const std::optional<QByteArray>& reads,
                                                       const std::optional<QByteArray>& selfHosted);

// The process-wide word-timing coverage the servers announced: slug to surahs. Thread-safe.
void registerServerWordTimingCoverage(const QString& slug, const QSet<int>& surahs);
QSet<int> serverWordTimingCoverage(const QString& slug);
void clearServerWordTimingCoverageForTesting();

// The items in the user's saved order; items the order lacks follow the item before them.
template <class T, class IdOf>
QList<T> applyReaderOrder(const QList<T>& items, const std::optional<QStringList>& savedOrder, IdOf idOf)
{
    if (!savedOrder || savedOrder->isEmpty())
        return items;
    QHash<QString, T> byId;
    for (const T& item : items)
        byId.insert(idOf(item), item);
    QStringList order;
    for (const QString& id : *savedOrder) {
        if (byId.contains(id) && !order.contains(id))
            order << id;
    }
    QString previous;
    bool first = true;
    for (const T& item : items) {
        const QString id = idOf(item);
        if (!order.contains(id)) {
            const qsizetype at = first ? -1 : order.indexOf(previous);
            order.insert(at + 1, id);
        }
        previous = id;
        first = false;
    }
    QList<T> result;
    result.reserve(order.size());
    for (const QString& id : order)
        result << byId.value(id);
    return result;
}

QStringList moveReciter(const QStringList& ids, int from, int to);

} // namespace sq
