/*
 * Keeps the list of recitations and decides where a surah's audio comes from: a current local copy
 * if there is one, else a stream address. Recitations come from built-in rows and from merged
 * lists, with tafsir voices held apart; find joins the two, and ownerStore picks the cache store
 * by the same precedence. resolveSurahAudioSource builds the remote address first, then asks the
 * store for a file, then whether that file is outdated, and only then looks for a redirect.
 * Redirects are remembered by the remote address until forgetStreamHop drops them. Errors found
 * before a future exists are put into a failed future.
 */
#include "packages/quran_audio/quran_audio_source_provider.h"

#include "core/net/qt_http_client.h"
#include "core/platform/debug_log.h"
#include "packages/quran_audio/qaloon_defaults_table.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/redirect_probe.h"

#include <QtCore/QMap>

#include <map>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

// To be called only from a catch block, since it wraps the exception being handled at that moment.
// Callers of the asynchronous methods then meet errors in the future alone, not also as a throw.
template <class T>
QFuture<T> failedFuture()
{
    return QtFuture::makeExceptionalFuture<T>(std::current_exception());
}

// One shared object, built on first use and alive until the program ends, so a plain pointer to it
// can be kept.
NoopQuranAudioCacheStore& noopStore()
{
    static NoopQuranAudioCacheStore store;
    return store;
}

// Covers the Arabic vowel marks, the small Quranic signs and the stretching stroke (U+0640). They
// vary between spellings of one name and carry no letter of it.
bool isRemovedMark(char16_t c)
{
    return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06ED)
           || c == 0x0640;
}

} // namespace

QString toString(QuranAudioSourceKind kind)
{
    return kind == QuranAudioSourceKind::localFile ? QStringLiteral("QuranAudioSourceKind.localFile")
                                                   : QStringLiteral("QuranAudioSourceKind.streamUrl");
}

// The store and the HTTP client are borrowed and must outlive this object. A null client is
// allowed; http() then makes its own. Until another is set, tafsir voices use the store that does
// nothing.
QuranAudioSourceProvider::QuranAudioSourceProvider(QuranAudioCacheStore& store, HttpClient* http, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_tafsirStore(&noopStore())
    , m_http(http)
{
}

QuranAudioSourceProvider::~QuranAudioSourceProvider() = default;

// A read number other than 0 marks a row as timed, and that one test settles its riwayah, its
// audio type and whether it has a timing read id.
QList<Recitation> QuranAudioSourceProvider::qaloonDefaultRecitations(const QuranAudioEndpoints& endpoints)
{
    QList<Recitation> rows;
    for (const qaloon_defaults::Row& row : qaloon_defaults::kRows) {
        Recitation r;
        r.id = QString::fromUtf16(row.id);
        r.reciterId = r.id;
        const bool timed = row.readNumber != 0;
        r.riwayah = QString::fromUtf16(timed ? qaloon_defaults::kTimedRiwayah : qaloon_defaults::kMurattalRiwayah);
        r.audioType = timed ? QuranAudioType::surahWithAyahTimestamps : QuranAudioType::surahOnly;
        r.server = QuranAudioEndpoints::at(endpoints.publicRecitationApi, u'/' + QString::fromLatin1(row.folder))
                       .toString(QUrl::FullyEncoded);
        for (const auto& [surah, count] : qaloon_defaults::kAyahCounts)
            r.ayahCounts.insert(surah, count);
        r.arabicName = QString::fromUtf16(row.arabicName);
        r.englishName = QString::fromUtf16(row.englishName);
        r.mp3quranReciterId = row.reciterNumber;
        if (timed)
            r.timingReadId = row.readNumber;
        // Entries that are not above 0 name no surah and are skipped.
        for (int surah : row.availableSurahs) {
            if (surah > 0)
                r.availableSurahs << surah;
        }
        rows << r;
    }
    return rows;
}

std::unique_ptr<QuranAudioSourceProvider> QuranAudioSourceProvider::qaloonDefaults(QuranAudioCacheStore& store,
                                                                                   const QuranAudioEndpoints& endpoints,
                                                                                   HttpClient* http)
{
    auto provider = std::make_unique<QuranAudioSourceProvider>(store, http);
    provider->mergeRecitations(qaloonDefaultRecitations(endpoints));
    return provider;
}

// The table holds row numbers, not ids. The order counts: recitationList puts the voices in front
// in this order.
QStringList QuranAudioSourceProvider::pinnedIds()
{
    QStringList ids;
    for (int row : qaloon_defaults::kPinnedRows)
        ids << QString::fromUtf16(qaloon_defaults::kRows[size_t(row)].id);
    return ids;
}

// recitationList reads the name with the same number as each pin, so this list must be at least as
// long as pinnedIds and in matching order at its start.
QStringList QuranAudioSourceProvider::preferredNames()
{
    QStringList names;
    for (int row : qaloon_defaults::kPreferredNameRows)
        names << QString::fromUtf16(qaloon_defaults::kRows[size_t(row)].arabicName);
    return names;
}

// Gives a key for comparing names, not a text to show. Marks are dropped, close letter forms
// become one and spaces are collapsed, so أَحْمَد and احمد both give احمد.
QString QuranAudioSourceProvider::normalizeName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (QChar ch : name) {
        char16_t c = ch.unicode();
        if (isRemovedMark(c))
            continue;
        // The four alef forms become the bare alef, the final teh marbuta becomes heh, and the
        // dotless yeh becomes yeh, as these are often written one for the other.
        if (c == 0x0623 || c == 0x0625 || c == 0x0622 || c == 0x0671)
            c = 0x0627;
        else if (c == 0x0629)
            c = 0x0647;
        else if (c == 0x0649)
            c = 0x064A;
        out.append(QChar(c));
    }
    return out.simplified();
}

void QuranAudioSourceProvider::checkSurah(int surah)
{
    if (surah < 1 || surah > 114)
        throw QuranAudioException(u"Unsupported surah number: "_s + QString::number(surah));
}

// The main list goes before the tafsir voices when both have the id. The pointer leads into the
// containers and is good only until they change, so the public lookups hand out copies.
const Recitation* QuranAudioSourceProvider::find(const QString& id) const
{
    if (const auto it = m_index.constFind(id); it != m_index.cend())
        return &m_recitations[*it];
    if (const auto it = m_tafsirVoices.constFind(id); it != m_tafsirVoices.cend())
        return &*it;
    return nullptr;
}

// For callers that cannot go on without the voice; recitationOrNull answers the same question
// without throwing.
Recitation QuranAudioSourceProvider::getRecitation(const QString& id) const
{
    if (const Recitation* r = find(id))
        return *r;
    throw QuranAudioException(u"Unsupported Quran reciter: "_s + id);
}

std::optional<Recitation> QuranAudioSourceProvider::recitationOrNull(const QString& id) const
{
    const Recitation* r = find(id);
    return r ? std::optional<Recitation>(*r) : std::nullopt;
}

// Repeats the precedence of find: an id present in both places belongs to the main list and so to
// the main store. If the two disagreed, a voice would be looked up in the wrong store.
QuranAudioCacheStore& QuranAudioSourceProvider::ownerStore(const QString& id) const
{
    return m_tafsirVoices.contains(id) && !m_index.contains(id) ? *m_tafsirStore : m_store;
}

// An id that isSafeRecitationId refuses is logged and left out, and the rest of the list still
// goes in. A repeated id replaces the earlier voice.
void QuranAudioSourceProvider::registerTafsirVoices(const QList<Recitation>& voices)
{
    for (const Recitation& voice : voices) {
        if (!isSafeRecitationId(voice.id)) {
            debugLog(u"[QuranAudio] ", u"tafsir voice skipped: unsafe id "_s + voice.id);
            continue;
        }
        m_tafsirVoices.insert(voice.id, voice);
    }
}

// A known id is overwritten where it stands, so its place in the list and its index stay valid.
// Within one list the last row with an id wins, at the place of the first.
void QuranAudioSourceProvider::mergeRecitations(const QList<Recitation>& list)
{
    for (const Recitation& r : list) {
        if (const auto it = m_index.constFind(r.id); it != m_index.cend()) {
            m_recitations[*it] = r;
        } else {
            // The size before the append is the index the new row will get, so this line has to
            // come first.
            m_index.insert(r.id, m_recitations.size());
            m_recitations << r;
        }
    }
}

// The index must be emptied along with the list, or old positions would point at other rows or
// past the end.
void QuranAudioSourceProvider::replaceRecitations(const QList<Recitation>& list)
{
    m_recitations.clear();
    m_index.clear();
    mergeRecitations(list);
}

// A saved row without surahAudio would wipe the identities already known, and isLocalSurahOutdated
// would then answer false for every surah of that voice. Such a row takes over the known ones
// before it is merged.
void QuranAudioSourceProvider::mergeSavedRecitations(const QList<Recitation>& list)
{
    QList<Recitation> adjusted;
    adjusted.reserve(list.size());
    for (const Recitation& r : list) {
        const auto it = m_index.constFind(r.id);
        if (r.surahAudio.isEmpty() && it != m_index.cend() && !m_recitations[*it].surahAudio.isEmpty()) {
            Recitation copy = r;
            copy.surahAudio = m_recitations[*it].surahAudio;
            adjusted << copy;
        } else {
            adjusted << r;
        }
    }
    mergeRecitations(adjusted);
}

// Each visible recitation falls into the first group that fits it, and the groups are joined in
// the order ranked, new, own, preferred, rest, incomplete. The pinned voices are then moved to the
// front. Ones hidden by the ranking do not appear at all.
QList<Recitation> QuranAudioSourceProvider::recitationList() const
{
    const QStringList preferred = [] {
        QStringList names;
        for (const QString& name : preferredNames())
            names << normalizeName(name);
        return names;
    }();
    const bool rankingEmpty = m_ranking.isEmpty();
    static const QString kOwnSource = QStringLiteral("قِرفة");

    // The last index of each ranked id.
    QHash<QString, qsizetype> rankedIndex;
    for (qsizetype i = 0; i < m_ranking.popular.size(); ++i)
        rankedIndex.insert(m_ranking.popular[i], i);

    // The maps are keyed by rank, so walking through them gives the order without a sort. The
    // pointers stay good because m_recitations is not changed while they are in use.
    std::map<qsizetype, const Recitation*> ranked;
    std::map<qsizetype, const Recitation*> fresh;
    std::map<qsizetype, const Recitation*> preferredBucket;
    QList<const Recitation*> own;
    QList<const Recitation*> incomplete;
    QList<const Recitation*> rest;
    for (const Recitation& r : m_recitations) {
        if (m_ranking.hidden.contains(r.id))
            continue;
        if (const auto it = rankedIndex.constFind(r.id); it != rankedIndex.cend()) {
            ranked[*it] = &r;
            continue;
        }
        // Comes after the ranked test, so a voice that is both ranked and new keeps its rank.
        if (const qsizetype at = m_ranking.newIndexOf(r.id); at >= 0) {
            fresh[at] = &r;
            continue;
        }
        // Own recitations get a group only while there is no ranking; with one they are placed
        // like the others.
        if (rankingEmpty && r.source == kOwnSource) {
            own << &r;
            continue;
        }
        // Tested after the ranking, so an incomplete recitation that is ranked keeps its rank, and
        // only the others go to the end.
        if (r.isIncomplete()) {
            incomplete << &r;
            continue;
        }
        // The first voice with a preferred name takes its slot. A second one with the same name
        // goes to the rest, as does a name that is not preferred, where the match is -1.
        const qsizetype match = preferred.indexOf(normalizeName(r.arabicName.value_or(QString())));
        if (match >= 0 && !preferredBucket.count(match))
            preferredBucket[match] = &r;
        else
            rest << &r;
    }

    QList<const Recitation*> all;
    for (const auto& [key, r] : ranked)
        all << r;
    for (const auto& [key, r] : fresh)
        all << r;
    all << own;
    for (const auto& [key, r] : preferredBucket)
        all << r;
    all << rest << incomplete;

    QList<Recitation> list;
    list.reserve(all.size());
    const QStringList pins = pinnedIds();
    // A pin is sought by id first. If that id is not there, the first complete recitation with the
    // matching name stands in for it.
    for (qsizetype k = 0; k < pins.size(); ++k) {
        qsizetype found = -1;
        for (qsizetype i = 0; i < all.size() && found < 0; ++i) {
            if (all[i]->id == pins[k])
                found = i;
        }
        for (qsizetype i = 0; i < all.size() && found < 0; ++i) {
            if (!all[i]->isIncomplete() && normalizeName(all[i]->arabicName.value_or(QString())) == preferred[k])
                found = i;
        }
        // Taking the entry out of the list keeps it from appearing twice. A pin that is not found
        // leaves no gap: if the first is missing, the second opens the list.
        if (found >= 0)
            list << *all.takeAt(found);
    }
    for (const Recitation* r : all)
        list << *r;
    return list;
}

// Depends on the clock, so the answer for one id can change without any change in the data.
bool QuranAudioSourceProvider::isNewRecitation(const QString& id) const
{
    return m_ranking.isNew(id, QDateTime::currentDateTime());
}

// Finds a visible replacement for a hidden voice without ayah timing: the first timed one in list
// order with the same normalized name. Since recitationList leaves out hidden voices, the twin
// cannot be hidden itself.
std::optional<QString> QuranAudioSourceProvider::timedTwinOf(const QString& id) const
{
    const auto it = m_index.constFind(id);
    if (!m_ranking.hidden.contains(id) || it == m_index.cend())
        return std::nullopt;
    const Recitation& hidden = m_recitations[*it];
    const QString name = normalizeName(hidden.arabicName.value_or(QString()));
    // An empty name would match every other nameless recitation, so it ends the search here.
    if (hidden.isAyahTimed() || name.isEmpty())
        return std::nullopt;
    for (const Recitation& r : recitationList()) {
        if (r.id != id && r.isAyahTimed() && normalizeName(r.arabicName.value_or(QString())) == name)
            return r.id;
    }
    return std::nullopt;
}

// Throws for a surah out of range, an unknown voice, a surah the voice lacks, or an address that
// is not permitted, in that order.
QString QuranAudioSourceProvider::getSurahAudioUrl(const QString& id, int surah) const
{
    checkSurah(surah);
    const Recitation r = getRecitation(id);
    if (!r.hasSurah(surah))
        throw QuranAudioException(QStringLiteral("هذه السورة غير متاحة لهذا القارئ."));
    QUrl url;
    // An address given for the surah itself goes before the pattern.
    if (const auto file = r.surahFiles.constFind(surah); file != r.surahFiles.cend()) {
        url = QUrl(*file);
    } else {
        QString relative = r.filePattern;
        // The number is padded with zeros to three digits: surah 7 becomes 007 and 114 stays as it
        // is.
        relative.replace(QStringLiteral("{SURAH_3_DIGITS}"), QStringLiteral("%1").arg(surah, 3, 10, QLatin1Char('0')));
        url = QUrl(r.server).resolved(QUrl(relative));
    }
    // The address reaches the player and the downloader: only what we fetch from.
    if (!isPermittedHttpUrl(url))
        throw QuranAudioException(u"Refused audio address for "_s + id + u" surah "_s + QString::number(surah));
    // This exact spelling is also the key of m_streamHops, so forgetStreamHop has to encode in the
    // same way.
    return url.toString(QUrl::FullyEncoded);
}

// A client passed to the constructor wins. Otherwise one is built on the first request and kept.
HttpClient& QuranAudioSourceProvider::http()
{
    if (m_http)
        return *m_http;
    if (!m_ownHttp)
        m_ownHttp = std::make_unique<QtHttpClient>();
    return *m_ownHttp;
}

QFuture<std::optional<QUrl>> QuranAudioSourceProvider::probeRedirect(const QUrl& url)
{
    // The namespace is written out because the member of the same name would hide the free
    // function.
    return sq::probeRedirect(http(), url);
}

// Only surahs with an address of their own are probed for a redirect. Those built from the pattern
// are returned as they are, without a request.
QFuture<QUrl> QuranAudioSourceProvider::streamUriFor(const Recitation& recitation, int surah, const QString& remote)
{
    const QUrl plain(remote);
    if (!recitation.surahFiles.contains(surah))
        return QtFuture::makeReadyFuture(plain);
    if (const auto hop = m_streamHops.constFind(remote); hop != m_streamHops.cend())
        return QtFuture::makeReadyFuture(*hop);
    // A probe function that has been set replaces the real request.
    QFuture<std::optional<QUrl>> probe = m_probe ? m_probe(plain) : probeRedirect(plain);
    return probe
        .then(this,
              [this, remote, plain](const std::optional<QUrl>& target) {
                  // A missing or refused target falls back to the plain address and is not
                  // remembered, so the next call probes again. A failed probe ends the same way,
                  // so this step does not make the whole resolution fail.
                  if (!target || !isPermittedHttpUrl(*target))
                      return plain;
                  m_streamHops.insert(remote, *target);
                  return *target;
              })
        .onFailed([plain] { return plain; });
}

// The remote address is worked out even when a local copy will be used, because the result carries
// it in either case. A surah that has no address therefore fails here before the store is asked.
QFuture<ResolvedSurahAudioSource> QuranAudioSourceProvider::resolveSurahAudioSource(const QString& id, int surah)
{
    QString remote;
    Recitation recitation;
    QFuture<std::optional<QString>> local;
    try {
        remote = getSurahAudioUrl(id, surah);
        recitation = getRecitation(id);
        local = ownerStore(id).getLocalSurahPath(id, surah);
    } catch (...) {
        return failedFuture<ResolvedSurahAudioSource>();
    }
    return local
        .then(this,
              [this, id, surah, remote, recitation](const std::optional<QString>& path) {
                  // A path of nothing but spaces counts as no file.
                  const QString localPath = path.value_or(QString()).trimmed();
                  // Without a file there is nothing to compare, so the question is skipped.
                  QFuture<bool> outdated = localPath.isEmpty() ? QtFuture::makeReadyFuture(false)
                                                               : isLocalSurahOutdated(id, surah);
                  // Each continuation returns a future of its own, and the two unwraps below
                  // flatten them into one result.
                  return outdated
                      .then(this,
                            [this, surah, remote, recitation, localPath](bool isOutdated) {
                                ResolvedSurahAudioSource resolved;
                                resolved.info.remoteUrl = remote;
                                if (!localPath.isEmpty() && !isOutdated) {
                                    resolved.info.localPath = localPath;
                                    resolved.kind = QuranAudioSourceKind::localFile;
                                    resolved.uri = QUrl::fromLocalFile(localPath);
                                    return QtFuture::makeReadyFuture(resolved);
                                }
                                // The outdated file is named in the result although the stream is
                                // played, so the caller can tell that a copy exists.
                                if (!localPath.isEmpty())
                                    resolved.outdatedLocalPath = localPath;
                                resolved.kind = QuranAudioSourceKind::streamUrl;
                                // The lambda is mutable because it fills in the address on its own
                                // copy of resolved.
                                return streamUriFor(recitation, surah, remote).then([resolved](const QUrl& uri) mutable {
                                    resolved.uri = uri;
                                    return resolved;
                                });
                            })
                      .unwrap();
              })
        .unwrap();
}

// The next streamUriFor for this surah then probes again. Surahs built from the pattern never had
// an entry, so nothing is done for them.
void QuranAudioSourceProvider::forgetStreamHop(const QString& id, int surah)
{
    const Recitation* r = find(id);
    if (!r)
        return;
    if (const auto file = r->surahFiles.constFind(surah); file != r->surahFiles.cend())
        m_streamHops.remove(QUrl(*file).toString(QUrl::FullyEncoded));
}

// One path for the three questions about local files: the checks and the choice of store are
// shared, and the member pointer says which question to ask.
QFuture<std::optional<QString>> QuranAudioSourceProvider::askOwner(const QString& id, int surah, PathQuestion question)
{
    try {
        checkSurah(surah);
        // Called only for its exception when the id is unknown; the result is not used.
        getRecitation(id);
        return (ownerStore(id).*question)(id, surah);
    } catch (...) {
        return failedFuture<std::optional<QString>>();
    }
}

QFuture<std::optional<QString>> QuranAudioSourceProvider::getLocalSurahPath(const QString& id, int surah)
{
    return askOwner(id, surah, &QuranAudioCacheStore::getLocalSurahPath);
}

QFuture<std::optional<QString>> QuranAudioSourceProvider::getLocalTimingPath(const QString& id, int surah)
{
    return askOwner(id, surah, &QuranAudioCacheStore::getLocalTimingPath);
}

QFuture<std::optional<QString>> QuranAudioSourceProvider::getLocalWordTimingPath(const QString& id, int surah)
{
    return askOwner(id, surah, &QuranAudioCacheStore::getLocalWordTimingPath);
}

// A surah out of range comes back as a failed future, not as a throw.
QFuture<void> QuranAudioSourceProvider::saveWordTiming(const QString& id, int surah, const QString& text)
{
    try {
        checkSurah(surah);
        return m_store.saveWordTiming(id, surah, text);
    } catch (...) {
        return failedFuture<void>();
    }
}

// An empty result means the voice has no count for this surah; an unknown voice throws instead.
std::optional<int> QuranAudioSourceProvider::getAyahCount(const QString& id, int surah) const
{
    checkSurah(surah);
    return getRecitation(id).ayahCountForSurah(surah);
}

// Without a known count any ayah passes, even 0. With a count of 7, both 0 and 8 throw.
void QuranAudioSourceProvider::validateAyah(const QString& id, int surah, int ayah) const
{
    const std::optional<int> count = getAyahCount(id, surah);
    if (count && (ayah < 1 || ayah > *count))
        throw QuranAudioException(u"Unsupported ayah "_s + QString::number(surah) + u':' + QString::number(ayah)
                                  + u" for "_s + id);
}

// Doubt is answered with false: an unknown voice, no identity for the surah, or a store that
// fails. The local copy then stays in use, so a failed check does not force a stream.
QFuture<bool> QuranAudioSourceProvider::isLocalSurahOutdated(const QString& id, int surah)
{
    const Recitation* r = find(id);
    if (!r || !r->surahAudio.contains(surah) || surah < 1 || surah > 114)
        return QtFuture::makeReadyFuture(false);
    // Copied out because r points into the provider's lists, which may change before the store
    // answers. The continuation needs neither the pointer nor this object.
    const SurahAudioIdentity identity = r->surahAudio.value(surah);
    QFuture<std::optional<LocalSurahAudio>> described;
    try {
        described = ownerStore(id).describeLocalSurah(id, surah);
    } catch (...) {
        return QtFuture::makeReadyFuture(false);
    }
    return described
        .then([identity](const std::optional<LocalSurahAudio>& local) { return isOutdatedSurahCopy(identity, local); })
        .onFailed([] { return false; });
}

} // namespace sq
