/*
 * Answers questions about a Qalun ayah from packaged JSON whose keys use Hafs numbers. The ayah
 * asked is turned into its Hafs numbers, each is looked up in data held by a memo, and ayah
 * numbers that go back to the caller are turned into Qalun again. One ayah may map to several in
 * the other numbering, which is why lookups walk a list and why reasons and similar ayahs drop
 * repeats.
 */
#include "data/study/asset_ayah_repositories.h"

#include "core/arabic_text/study_text_cleaner.h"
#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/ayah_numbering/ayah_numbering.h"
#include "core/json/json_asset.h"
#include "core/numerals/numerals.h"
#include "data/study/study_asset_json.h"

namespace sq {

using namespace Qt::StringLiterals;

namespace {

// Gives "2_255" for surah 2, ayah 255, with an underscore where studyKeyOf serves the other
// assets. The index is filled and read through this one function, so both sides agree on the form.
QString asbabKey(int surah, int hafsAyah)
{
    return QString::number(surah) + u'_' + QString::number(hafsAyah);
}

std::shared_ptr<const AsbabAlNuzoolRepository::Index> parseAsbab(const JsonValue& json)
{
    auto index = std::make_shared<AsbabAlNuzoolRepository::Index>();
    const JsonObject& meta = json.requireObject("meta");
    const JsonArray& entries = json.requireArray("entries");
    const JsonValue& source = meta.value("source");
    // A null source leaves the field empty; any other value that is not a text fails the whole
    // load, so no partial index comes out.
    if (!source.isNull()) {
        if (!source.isString())
            throw StudyFormatError(u"asbab: \"source\" is not a text"_s);
        index->source = *source.toString();
    }
    for (const JsonValue& value : entries) {
        AsbabEntry entry;
        entry.surah = value.requireInt("s");
        for (const JsonValue& ayah : value.requireArray("a")) {
            const std::optional<int> a = ayah.toInt();
            if (!a)
                throw StudyFormatError(u"asbab: an ayah that is not an integer"_s);
            entry.ayahs << *a;
        }
        entry.text = cleanStudyText(value.requireString("text"));
        // The keys hold positions, not copies, so that getAsbab can recognise one entry reached
        // through several ayahs. An entry at position 7 for ayahs 3 and 4 puts 7 under both keys.
        // An entry without ayahs gets no key, so a lookup never reaches it and first() and last()
        // there have something to return.
        const int position = int(index->entries.size());
        index->entries.append(entry);
        for (int ayah : entry.ayahs)
            index->byKey[asbabKey(entry.surah, ayah)].append(position);
    }
    return index;
}

std::shared_ptr<const MutashabihatRepository::Index> parseSimilar(const JsonValue& json)
{
    auto index = std::make_shared<MutashabihatRepository::Index>();
    for (const auto& [key, list] : json.asObject("similar ayahs")) {
        // The reference stays valid because nothing else is inserted into the hash until the inner
        // loop is done.
        QList<SimilarAyah>& similar = (*index)[key];
        for (const JsonValue& value : list.asArray(key))
            similar.append({value.requireInt("s"), value.requireInt("a")});
    }
    return index;
}

} // namespace

AsbabAlNuzoolRepository::AsbabAlNuzoolRepository()
    : m_index([] { return JsonAsset::load(QString::fromLatin1(kAsset), parseAsbab); }, MemoFailure::Retry)
{
}

QFuture<std::optional<QString>> AsbabAlNuzoolRepository::getAsbab(int surah, int ayah)
{
    // The coroutine is a static function taking its arguments by value, so they live in its frame
    // across the suspension, which the captures of a temporary lambda would not. The repository is
    // held by bare pointer and must outlive the future.
    struct Run
    {
        static CoFuture<std::optional<QString>> go(AsbabAlNuzoolRepository* self, int surah, int ayah)
        {
            const std::shared_ptr<const Index> index = co_await onUiThread(self->m_index.get());
            self->m_source = index->source;
            QList<int> collected;
            // Positions are kept in the order first found, once each, so an entry that covers two
            // of these Hafs ayahs is not printed twice.
            for (int hafs : wordAyahNumbersForQalun(surah, ayah)) {
                for (int position : index->byKey.value(asbabKey(surah, hafs))) {
                    if (!collected.contains(position))
                        collected << position;
                }
            }
            if (collected.isEmpty())
                co_return std::nullopt;
            QStringList texts;
            for (int position : collected) {
                const AsbabEntry& entry = index->entries[position];
                // Where the edition gives no number, the asset's own number stands in. The range
                // takes the first number of the first ayah and the last number of the last one.
                const int first = qalunAyahNumbersForTafsir(entry.surah, entry.ayahs.first()).value(0, entry.ayahs.first());
                const QList<int> lastNumbers = qalunAyahNumbersForTafsir(entry.surah, entry.ayahs.last());
                const int last = lastNumbers.isEmpty() ? entry.ayahs.last() : lastNumbers.last();
                // Compared after the conversion: an entry on two Hafs ayahs that are one ayah in
                // Qalun has equal ends and needs no range line.
                if (first == last)
                    texts << entry.text;
                else
                    texts << formatNumerals(u"الآيات من %1 إلى %2"_s.arg(first).arg(last)) + u'\n' + entry.text;
            }
            co_return texts.join(u"\n\n"_s);
        }
    };
    return Run::go(this, surah, ayah).future();
}

QVariantMap SimilarAyah::toMap() const
{
    return {{u"surah"_s, surah}, {u"ayah"_s, ayah}};
}

MutashabihatRepository::MutashabihatRepository()
    : m_index([] { return JsonAsset::load(QString::fromLatin1(kAsset), parseSimilar); }, MemoFailure::Retry)
{
}

QFuture<QList<SimilarAyah>> MutashabihatRepository::getSimilarAyahs(int surah, int ayah)
{
    return onUiThread(m_index.get()).then([surah, ayah](const std::shared_ptr<const Index>& index) {
        // The ayah asked is marked as seen from the start, so it drops out even when one of its
        // Hafs ayahs lists another of them.
        QSet<QString> seen{studyKeyOf(surah, ayah)};
        QList<SimilarAyah> out;
        for (int hafs : wordAyahNumbersForQalun(surah, ayah)) {
            for (const SimilarAyah& similar : index->value(studyKeyOf(surah, hafs))) {
                // Repeats are tested on the Qalun number, since two different Hafs ayahs can
                // become the same one.
                const int qalun = qalunAyahNumbersForTafsir(similar.surah, similar.ayah).value(0, similar.ayah);
                const QString key = studyKeyOf(similar.surah, qalun);
                if (seen.contains(key))
                    continue;
                seen.insert(key);
                out.append({similar.surah, qalun});
            }
        }
        return out;
    });
}

QVariantMap NuzhaEntry::toMap() const
{
    return {{u"level"_s, level}, {u"word"_s, word}, {u"form"_s, form}, {u"meaning"_s, meaning}, {u"topicId"_s, topicId}};
}

QList<NuzhaEntry> nuzhaEntriesOf(const std::optional<JsonValue>& asset, int surah, int ayah)
{
    // A failed load arrives here as no asset and gives an empty list, as does an asset without an
    // "ayahs" object.
    if (!asset || !(*asset)["ayahs"].isObject())
        return {};
    const JsonValue& ayahs = (*asset)["ayahs"];
    QList<NuzhaEntry> out;
    for (int hafs : wordAyahNumbersForQalun(surah, ayah)) {
        const JsonValue& rows = ayahs[studyKeyOf(surah, hafs)];
        // An ayah without glossary rows is an ordinary case, not a format error.
        if (rows.isNull())
            continue;
        for (const JsonValue& value : studyArray(rows, "nuzha: an ayah's rows")) {
            const JsonArray& row = studyArray(value, "nuzha: a row");
            NuzhaEntry entry;
            entry.level = studyIntAt(row, 0, "nuzha: level");
            studyIntAt(row, 1, "nuzha: position 1"); // must be an integer; not used
            entry.word = studyTextAt(row, 2, "nuzha: word");
            entry.form = studyTextAt(row, 3, "nuzha: form");
            entry.meaning = studyTextAt(row, 4, "nuzha: meaning");
            entry.topicId = studyIntAt(row, 6, "nuzha: topic id");
            out.append(entry);
        }
    }
    return out;
}

PackagedNuzhaRepository::PackagedNuzhaRepository()
    : m_load(
          [] {
              return JsonAsset::load(QString::fromLatin1(kAsset),
                                     [](const JsonValue& json) {
                                         // Called for its check alone: a root that is not an
                                         // object fails, and onFailed below turns that into an
                                         // empty value, which the memo then keeps like a good one.
                                         json.asObject("nuzha");
                                         return std::optional<JsonValue>(json);
                                     })
                  .onFailed([] { return std::optional<JsonValue>(); });
          },
          MemoFailure::Keep)
{
}

QFuture<QList<NuzhaEntry>> PackagedNuzhaRepository::forAyah(int surah, int ayah)
{
    // Rows are decoded on each call, so a bad row fails only the futures of ayahs that meet it;
    // the loaded asset stays in use.
    return onUiThread(m_load.get()).then([surah, ayah](const std::optional<JsonValue>& asset) {
        return nuzhaEntriesOf(asset, surah, ayah);
    });
}

} // namespace sq
