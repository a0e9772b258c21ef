/*
 * Turns a feature, a surah and an ayah into the map a card draws, in two stages: a source function
 * asks a repository and answers a loosely typed QVariant, then browseContentOf shapes that answer.
 * An invalid QVariant means nothing to show at both stages, so absent repositories, blank texts
 * and failed loads end the same way. BrowseAyahContent drives this from its setters: a changed
 * input clears the content and queues a load, and a generation counter checked by the queued call
 * and by the answer drops whatever belongs to earlier inputs.
 */
#include "features/study/feature_browse/browse_content.h"

#include "core/async/when_finished.h"
#include "core/registry/service_registry.h"
#include "data/quran/quran_repository.h"
#include "data/study/asset_ayah_repositories.h"
#include "data/study/ayah_note_repositories.h"
#include "data/study/irab_repositories.h"
#include "data/study/qiraat_repository.h"
#include "data/study/quran_translation_repository.h"
#include "data/study/study_records.h"
#include "data/study/study_sample.h"
#include "features/quran/shared/reader_study_text.h"
#include "features/study/feature_browse/browse_rules.h"

#include <QtCore/QPointer>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

// Whitespace alone counts as no text and becomes an invalid QVariant; any other text passes on
// untrimmed.
QVariant textOrNone(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty() ? QVariant(*text) : QVariant();
}

// Erases the record type, so sources with different records share one QFuture<QVariant>. An empty
// list still counts as an answer here; browseContentOf is what turns it into none.
template <class T>
QFuture<QVariant> asMaps(QFuture<QList<T>> records)
{
    return records.then([](const QList<T>& list) { return QVariant(studyMaps(list)); });
}

// The future is already finished, so callers can chain on it as on a real read.
QFuture<QVariant> none()
{
    return QtFuture::makeReadyFuture(QVariant());
}

// The map is taken by value: callers pass a literal without its kind, and the tag is added to this
// copy.
QVariant kindOf(const QString& kind, QVariantMap map)
{
    map.insert(u"kind"_s, kind);
    return map;
}

QString stringOf(const QVariantMap& map, const QString& key)
{
    return map.value(key).toString();
}

// The similar ayahs with their verses and surah names; those whose verse is missing left out.
QFuture<QVariant> similarEntries(const QuranRepository* quran, const QList<SimilarAyah>& similar)
{
    if (similar.isEmpty())
        return none();
    // Without the Quran repository no verse can be read, yet the total is kept: 3 similar ayahs
    // give no entries and listed 3, which browseContentOf shapes into content with count 0 rather
    // than none.
    if (!quran)
        return QtFuture::makeReadyFuture(QVariant(QVariantMap{{u"entries"_s, QVariantList()}, {u"listed"_s, similar.size()}}));
    // The surah names come first, then the verse reads are started together. The continuations
    // hold quran as a plain pointer, so the repository has to outlive them.
    return quran->getAllSurahs()
        .then([quran, similar](const QList<SurahModel>& surahs) {
            QHash<int, QString> names;
            for (const SurahModel& s : surahs)
                names.insert(s.num, s.nameAr);
            QList<QFuture<std::optional<VerseModel>>> reads;
            for (const SimilarAyah& a : similar)
                reads << quran->getVerse(a.surah, a.ayah);
            // whenAll keeps the order of the reads, so done.at(i) belongs to similar.at(i).
            // Dropping a read before this point would break that pairing.
            return QtFuture::whenAll(reads.begin(), reads.end())
                .then([names, similar](const QList<QFuture<std::optional<VerseModel>>>& done) {
                    QVariantList entries;
                    for (qsizetype i = 0; i < done.size(); ++i) {
                        std::optional<VerseModel> verse;
                        // result() rethrows a failed read's exception. Caught here it costs one
                        // entry; let through, it would fail the whole future and lose the other
                        // entries too.
                        try {
                            verse = done.at(i).result();
                        } catch (...) {
                        }
                        if (!verse)
                            continue;
                        const int surah = similar.at(i).surah;
                        // A surah missing from the names shows its number instead.
                        entries << QVariantMap{{u"surah"_s, surah},
                                               {u"ayah"_s, similar.at(i).ayah},
                                               {u"text"_s, verse->textAr},
                                               {u"surahName"_s, names.value(surah, QString::number(surah))}};
                    }
                    return QVariant(QVariantMap{{u"entries"_s, entries}, {u"listed"_s, similar.size()}});
                });
        })
        .unwrap();
}

// The registry is asked at each call, so a repository registered later takes over from the
// fallback. The fallback is made on the first call that needs it and is not deleted, so the
// reference stays valid until the process ends.
AsbabAlNuzoolRepository& asbabOf(ServiceRegistry& registry)
{
    if (AsbabAlNuzoolRepository* registered = registry.tryFind<AsbabAlNuzoolRepository>())
        return *registered;
    static AsbabAlNuzoolRepository* kept = new AsbabAlNuzoolRepository;
    return *kept;
}

} // namespace

// Each case reads raw in the form its source gives it: a string, a list of maps, or one map for
// the similar ayahs. Only the similar ayahs use verseText.
QVariant browseContentOf(BrowseFeature feature, const QVariant& raw, const QString& verseText)
{
    if (!raw.isValid() || raw.isNull())
        return {};
    const QVariantList list = raw.toList();
    switch (feature) {
    case BrowseFeature::translation:
    case BrowseFeature::asbab:
    case BrowseFeature::irab:
    case BrowseFeature::sarf: {
        // Irab and sarf texts go through stripHtml first and emptiness is tested afterwards, so a
        // text that the cleaning leaves blank counts as none.
        const bool cleaned = feature == BrowseFeature::irab || feature == BrowseFeature::sarf;
        const QString text = cleaned ? stripHtml(raw.toString()) : raw.toString();
        if (text.trimmed().isEmpty())
            return {};
        return kindOf(u"text"_s, {{u"text"_s, text}, {u"ltr"_s, feature == BrowseFeature::translation}});
    }
    case BrowseFeature::wordMeanings: {
        QVariantList words;
        for (const QVariant& v : list) {
            const QVariantMap m = v.toMap();
            words << QVariantMap{{u"word"_s, stringOf(m, u"word"_s)}, {u"meaning"_s, stringOf(m, u"meaning"_s)}};
        }
        return words.isEmpty() ? QVariant() : kindOf(u"words"_s, {{u"words"_s, words}});
    }
    case BrowseFeature::balagha:
    case BrowseFeature::waqafat: {
        QVariantList notes;
        for (const QVariant& v : list) {
            const QVariantMap m = v.toMap();
            const QString source = stringOf(m, u"source"_s).trimmed();
            notes << QVariantMap{{u"text"_s, stripHtml(stringOf(m, u"text"_s))}, {u"source"_s, source}};
        }
        // The pause notes quote the Quran between brackets: they are drawn as styled text.
        return notes.isEmpty() ? QVariant()
                               : kindOf(u"notes"_s, {{u"notes"_s, notes}, {u"styled"_s, feature == BrowseFeature::waqafat}});
    }
    case BrowseFeature::topics: {
        QStringList topics;
        for (const QVariant& v : list)
            topics << stringOf(v.toMap(), u"name"_s);
        return topics.isEmpty() ? QVariant() : kindOf(u"topics"_s, {{u"topics"_s, topics}});
    }
    case BrowseFeature::qiraat: {
        QList<ReadingEntry> entries;
        for (const QVariant& v : list) {
            const QVariantMap m = v.toMap();
            entries << ReadingEntry{stringOf(m, u"word"_s), stringOf(m, u"reading"_s), stringOf(m, u"text"_s)};
        }
        if (entries.isEmpty())
            return {};
        // The count below is of distinct words, not of readings: five entries over two words give
        // 2.
        const QVariantList words = groupReadings(entries);
        return kindOf(u"readings"_s, {{u"words"_s, words}, {u"count"_s, words.size()}});
    }
    case BrowseFeature::mutashabihat: {
        const QVariantMap map = raw.toMap();
        // The test is on listed, not on the entries, so ayahs that were named but could not be
        // read still give content. Listed 4 with 3 entries gives count 3; listed 0 or a missing
        // key gives none.
        if (map.value(u"listed"_s).toInt() <= 0)
            return {};
        QList<SimilarEntry> entries;
        for (const QVariant& v : map.value(u"entries"_s).toList()) {
            const QVariantMap m = v.toMap();
            entries << SimilarEntry{m.value(u"surah"_s).toInt(), m.value(u"ayah"_s).toInt(), stringOf(m, u"text"_s),
                                    stringOf(m, u"surahName"_s)};
        }
        return kindOf(u"similar"_s,
                      {{u"groups"_s, groupSimilarAyahs(verseText, entries)},
                       {u"count"_s, entries.size()},
                       {u"source"_s, studySourceLine(u"جامع قائمة الجمل المتشابهة، اعتمادًا على عمل القارئ، وليست حصرًا"_s)}});
    }
    }
    // Reached only by a value outside the enumerators above, since each case returns.
    return {};
}

// The returned function looks its repository up when called, so one registered after this point is
// found. It holds the registry by reference, so the registry must outlive it.
BrowseContentLoader::Source BrowseContentLoader::registrySource(ServiceRegistry& registry)
{
    return [&registry](BrowseFeature feature, int surah, int ayah) -> QFuture<QVariant> {
        switch (feature) {
        case BrowseFeature::translation:
            if (auto* r = registry.tryFind<QuranTranslationRepository>())
                return r->getTranslation(surah, ayah).then(textOrNone);
            return none();
        // Irab and sarf are answered by two different repositories, so one can be missing while
        // the other still works.
        case BrowseFeature::irab:
            if (auto* r = registry.tryFind<IrabClassicRepository>())
                return r->getIrab(surah, ayah).then(textOrNone);
            return none();
        case BrowseFeature::sarf:
            if (auto* r = registry.tryFind<IrabRepository>())
                return r->getFullIrab(surah, ayah).then(textOrNone);
            return none();
        case BrowseFeature::asbab:
            return asbabOf(registry).getAsbab(surah, ayah).then(textOrNone);
        case BrowseFeature::wordMeanings:
            if (auto* r = registry.tryFind<WordMeaningsRepository>())
                return asMaps(r->getWords(surah, ayah));
            return none();
        case BrowseFeature::balagha:
            if (auto* r = registry.tryFind<BalaghaRepository>())
                return asMaps(r->getNotes(surah, ayah));
            return none();
        case BrowseFeature::waqafat:
            if (auto* r = registry.tryFind<WaqafatRepository>())
                return asMaps(r->getNotes(surah, ayah));
            return none();
        case BrowseFeature::topics:
            if (auto* r = registry.tryFind<AyahTopicsRepository>())
                return asMaps(r->getTopics(surah, ayah));
            return none();
        case BrowseFeature::qiraat:
            if (auto* r = registry.tryFind<QiraatRepository>())
                return asMaps(r->getReadings(surah, ayah));
            return none();
        case BrowseFeature::mutashabihat:
            if (auto* r = registry.tryFind<MutashabihatRepository>()) {
                // A null quran is allowed: similarEntries then answers the total alone. The
                // continuation itself returns a future, which unwrap flattens.
                const QuranRepository* quran = registry.tryFind<QuranRepository>();
                return r->getSimilarAyahs(surah, ayah)
                    .then([quran](const QList<SimilarAyah>& similar) { return similarEntries(quran, similar); })
                    .unwrap();
            }
            return none();
        }
        return none();
    };
}

// Gives a reference to the one source the process shares, so assigning to it changes what later
// loads use. It is built on the first call, over the global registry.
BrowseContentLoader::Source& BrowseContentLoader::current()
{
    static Source source = registrySource(ServiceRegistry::global());
    return source;
}

// Failure can come in two ways and both end as none: the source may throw before it hands back a
// future, which the try catches, or the read or the shaping may throw later, which onFailed
// catches. The source is used only during this call, and the continuation copies the feature and
// the verse text.
QFuture<QVariant> BrowseContentLoader::load(const Source& source, BrowseFeature feature, int surah, int ayah,
                                            const QString& verseText)
{
    QFuture<QVariant> raw;
    try {
        raw = source(feature, surah, ayah);
    } catch (...) {
        return none();
    }
    return raw.then([feature, verseText](const QVariant& answer) { return browseContentOf(feature, answer, verseText); })
        .onFailed([] { return QVariant(); });
}

// The equality test keeps a binding that writes the same value again from clearing the card and
// reloading it. The other setters follow the same steps.
void BrowseAyahContent::setFeature(const QString& feature)
{
    if (feature == m_feature)
        return;
    m_feature = feature;
    emit inputsChanged();
    reload();
}

// Zero or less is stored like any other number; the queued load then ends without content.
void BrowseAyahContent::setSurah(int surah)
{
    if (surah == m_surah)
        return;
    m_surah = surah;
    emit inputsChanged();
    reload();
}

void BrowseAyahContent::setAyah(int ayah)
{
    if (ayah == m_ayah)
        return;
    m_ayah = ayah;
    emit inputsChanged();
    reload();
}

// The similar ayahs are grouped by what they share with this text, so a new text needs a new load
// even for the same ayah.
void BrowseAyahContent::setVerseText(const QString& text)
{
    if (text == m_verseText)
        return;
    m_verseText = text;
    emit inputsChanged();
    reload();
}

// Each span is escaped before the font tag goes around it, so an ampersand or angle bracket in the
// text shows as typed and only the tag added here acts as markup. QColor::name() gives #rrggbb, so
// an alpha in mark is dropped.
QString BrowseAyahContent::highlightedHtml(const QString& text, const QString& phrase, const QColor& mark) const
{
    QString html;
    for (const HighlightSpan& span : buildHighlighted(text, phrase)) {
        const QString escaped = span.text.toHtmlEscaped();
        html += span.marked ? u"<font color=\""_s + mark.name() + u"\">"_s + escaped + u"</font>"_s : escaped;
    }
    return html;
}

// Drops the current content at once and loads the new one from the event loop. When a new card
// sets feature, surah, ayah and verse text in a row, the generation goes from 0 to 4 and four
// calls are queued; the first three see a newer generation and return, and the fourth loads with
// all the inputs in place.
void BrowseAyahContent::reload()
{
    const quint64 generation = ++m_generation;
    // Read before the reset below. It is false only when the card is already empty and loading,
    // where the reset changes nothing a view could see and needs no signal.
    const bool hadContent = m_content.isValid() || !m_loading;
    m_content = QVariant();
    m_contentAyah = 0;
    m_loading = true;
    if (hadContent)
        emit contentChanged();
    // The inputs come one by one when a card is made: one load once they have all come.
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation != m_generation)
                return;
            const std::optional<BrowseFeature> feature = browseFeatureByName(m_feature);
            // An unknown feature name or an unset number ends the loading state, so the card does
            // not wait for an answer that no load will bring. An empty verse text does not hold
            // the load back.
            if (!feature || m_surah <= 0 || m_ayah <= 0) {
                m_loading = false;
                emit contentChanged();
                return;
            }
            const int ayah = m_ayah;
            whenResult(this, BrowseContentLoader::load(BrowseContentLoader::current(), *feature, m_surah, ayah, m_verseText),
                       [this, generation, ayah](const QVariant& content) {
                           // The inputs may have changed while the repository was reading; without
                           // this check a slow old answer could replace a newer one.
                           if (generation != m_generation)
                               return;
                           // The fields are all set before the signal, because the four properties
                           // that notify through contentChanged must agree when a view reads them.
                           m_content = content;
                           m_contentAyah = content.isValid() ? ayah : 0;
                           m_loading = false;
                           emit contentChanged();
                       });
        },
        Qt::QueuedConnection);
}

} // namespace sq
