/*
 * Turns the decoded study assets into plain value types and hands them out as futures. load()
 * decodes an asset once and keeps the outcome, so a failed load reads as none from then on. The
 * quiz and the readings are parsed from that value in a worker and memoised, while aims, ranges
 * and gharib rows are searched again in the kept JSON on each call. The tanzilat groups take their
 * own path, past load(), and turn any failure into an empty index. Elsewhere a missing asset gives
 * an empty result, but a malformed row raises StudyFormatError through the returned future.
 */
#include "data/study/study_content_repository.h"

#include "core/async/on_ui_thread.h"
#include "core/async/run_in_worker.h"
#include "core/json/json_asset.h"
#include "data/study/study_asset_json.h"

#include <algorithm>

namespace sq {

using namespace Qt::StringLiterals;

// `format` may be an empty function, in which case n is written in plain digits: n = 3 then ends
// the title with "3". An n of 0 or below takes the same title as 1.
QString TanzilGroup::title(const std::function<QString(int)>& format) const
{
    if (n > 1)
        return u"تنزيلة "_s + (format ? format(n) : QString::number(n));
    return u"غريبة"_s;
}

QVariantMap TanzilPlace::toMap() const
{
    QVariantList marked;
    // Each pair is wrapped in a QVariant because streaming a bare list into a list would append
    // its elements: (5, 3) and (6, 1) must stay [[5, 3], [6, 1]], not become [5, 3, 6, 1].
    for (const auto& [ayah, word] : words)
        marked << QVariant(QVariantList{ayah, word});
    return {{u"surah"_s, surah},   {u"fromAyah"_s, fromAyah}, {u"fromWord"_s, fromWord},
            {u"toAyah"_s, toAyah}, {u"toWord"_s, toWord},     {u"words"_s, marked}};
}

// Lenient where the asset parser is strict: a missing number reads as 0 and nothing is raised.
TanzilPlace TanzilPlace::fromMap(const QVariantMap& map)
{
    TanzilPlace place;
    place.surah = map.value(u"surah"_s).toInt();
    place.fromAyah = map.value(u"fromAyah"_s).toInt();
    place.fromWord = map.value(u"fromWord"_s).toInt();
    // Without "toAyah" the place covers just its first ayah; a default of 0 would give a range
    // that ends before it starts.
    place.toAyah = map.value(u"toAyah"_s, place.fromAyah).toInt();
    place.toWord = map.value(u"toWord"_s).toInt();
    for (const QVariant& pair : map.value(u"words"_s).toList()) {
        const QVariantList both = pair.toList();
        // An entry that is not exactly a pair is dropped, and the others are kept.
        if (both.size() == 2)
            place.words.append({both[0].toInt(), both[1].toInt()});
    }
    return place;
}

QVariantMap TanzilGroup::toMap() const
{
    QVariantList list;
    for (const TanzilPlace& place : places)
        list << place.toMap();
    QVariantMap map{{u"id"_s, id}, {u"n"_s, n}, {u"places"_s, list}};
    // The key is left out only for none; a note that is present but empty is still written, so
    // fromMap() can tell the two apart.
    if (b)
        map.insert(u"b"_s, *b);
    return map;
}

TanzilGroup TanzilGroup::fromMap(const QVariantMap& map)
{
    TanzilGroup group;
    group.id = map.value(u"id"_s).toInt();
    group.n = map.value(u"n"_s).toInt();
    const QVariant b = map.value(u"b"_s);
    // A missing key gives an invalid variant and an explicit null gives a null one; both mean no
    // note.
    if (b.isValid() && !b.isNull())
        group.b = b.toString();
    for (const QVariant& place : map.value(u"places"_s).toList())
        group.places << TanzilPlace::fromMap(place.toMap());
    return group;
}

// Works in two passes: the first checks and stores every group, the second files each place under
// the ayahs it covers. An error in any group abandons the whole index, so a partly filled one is
// never returned.
TanzilIndex TanzilIndex::parse(const std::optional<JsonValue>& json)
{
    TanzilIndex index;
    if (!json)
        return index;
    const JsonValue& groups = (*json)["groups"];
    if (groups.isNull())
        return index;
    for (const JsonValue& value : studyArray(groups, "tanzilat: groups")) {
        const JsonObject* object = value.toObject();
        if (!object)
            throw StudyFormatError(u"tanzilat: a group is not an object"_s);
        TanzilGroup group;
        const std::optional<int> id = value.intAt("id");
        const std::optional<int> n = value.intAt("n");
        if (!id || !n)
            throw StudyFormatError(u"tanzilat: a group without an integer \"id\" or \"n\""_s);
        group.id = *id;
        group.n = *n;
        // A null "b" is a group without a note, while a value of another type is an error.
        if (!value["b"].isNull()) {
            const std::optional<QString> b = value.stringAt("b");
            if (!b)
                throw StudyFormatError(u"tanzilat: \"b\" is not a text"_s);
            group.b = *b;
        }
        for (const JsonValue& placeValue : studyArray(value["p"], "tanzilat: places")) {
            const JsonArray& row = studyArray(placeValue, "tanzilat: a place");
            TanzilPlace place;
            // Position 0 of the row is neither read nor checked; the fields start at 1, and a row
            // needs at least seven positions because the marked words sit at 6.
            place.surah = studyIntAt(row, 1, "tanzilat: surah");
            place.fromAyah = studyIntAt(row, 2, "tanzilat: first ayah");
            place.fromWord = studyIntAt(row, 3, "tanzilat: first word");
            place.toAyah = studyIntAt(row, 4, "tanzilat: last ayah");
            place.toWord = studyIntAt(row, 5, "tanzilat: last word");
            // The marks are one flat list alternating ayah and word: [5, 3, 6, 1] becomes (5, 3)
            // and (6, 1).
            const JsonArray& words = studyArrayAt(row, 6, "tanzilat: marked words");
            // Read two at a time; an odd last value is ignored.
            for (qsizetype i = 0; i + 1 < words.size(); i += 2)
                place.words.append({studyIntAt(words, i, "tanzilat: a marked ayah"),
                                    studyIntAt(words, i + 1, "tanzilat: a marked word")});
            group.places.append(place);
        }
        index.m_groups.append(group);
    }
    // The index holds positions in m_groups and in the group's places, not pointers, so it stays
    // right when a TanzilIndex is copied. Reordering m_groups after this pass would break it.
    for (int g = 0; g < index.m_groups.size(); ++g) {
        const TanzilGroup& group = index.m_groups[g];
        for (int p = 0; p < group.places.size(); ++p) {
            const TanzilPlace& place = group.places[p];
            // Both ends are included: a place on ayahs 5 to 7 of surah 2 is filed under (2, 5),
            // (2, 6) and (2, 7). If the last ayah is below the first, the place stays in its group
            // but is filed nowhere.
            for (int k = place.fromAyah; k <= place.toAyah; ++k)
                index.m_byAyah[{place.surah, k}].append({g, p});
        }
    }
    return index;
}

// The pairs come in asset order, and a group appears once for each of its places that covers the
// ayah. They are copies, so they may outlive the index; an ayah with no place gives an empty list.
QList<std::pair<TanzilGroup, TanzilPlace>> TanzilIndex::ofAyah(int surah, int ayah) const
{
    QList<std::pair<TanzilGroup, TanzilPlace>> out;
    for (const auto& [g, p] : m_byAyah.value({surah, ayah}))
        out.append({m_groups[g], m_groups[g].places[p]});
    return out;
}

// Looks up the covering places first, so a mark on an ayah outside its own place's range is never
// reported.
QList<TanzilMark> TanzilIndex::marksOfAyah(int surah, int ayah) const
{
    QList<TanzilMark> out;
    for (const auto& [g, p] : m_byAyah.value({surah, ayah})) {
        const TanzilPlace& place = m_groups[g].places[p];
        for (const auto& [a, w] : place.words) {
            // A place over several ayahs lists the marks of all of them, so those of the other
            // ayahs are passed over here. A word marked by two places yields two marks.
            if (a == ayah)
                out.append({w, m_groups[g], place});
        }
    }
    return out;
}

QList<PlacedMeaning> gharibOfAyah(const std::optional<JsonValue>& asset, int surah, int ayah)
{
    if (!asset)
        return {};
    // The rows are stored under the text key, such as "2:196".
    const JsonValue& rows = (*asset)["ayahs"][studyKeyOf(surah, ayah)];
    if (rows.isNull())
        return {};
    const JsonValue& booksValue = (*asset)["books"];
    // A lasting empty array lets the reference below bind to either choice without copying the
    // book list.
    static const JsonArray noBooks;
    const JsonArray& books = booksValue.isNull() ? noBooks : studyArray(booksValue, "gharib: books");
    QList<PlacedMeaning> out;
    for (const JsonValue& value : studyArray(rows, "gharib: an ayah's rows")) {
        const JsonArray& row = studyArray(value, "gharib: a row");
        PlacedMeaning meaning;
        meaning.firstWord = studyIntAt(row, 0, "gharib: first word");
        meaning.wordCount = studyIntAt(row, 1, "gharib: word count");
        const int book = studyIntAt(row, 2, "gharib: book index");
        // The two bad cases differ: with three books, index -1 raises, while index 3 leaves the
        // book name empty and keeps the meaning.
        if (book < 0)
            throw StudyFormatError(u"gharib: a negative book index"_s);
        if (book < books.size())
            meaning.book = studyTableText(books, book, "books");
        meaning.meaning = studyTextAt(row, 3, "gharib: meaning");
        out.append(meaning);
    }
    return out;
}

// Filters, then sorts, then removes repeats. The sort has to come before the removal, so that of
// several equal meanings the one on the narrowest run is kept.
QList<PlacedMeaning> coveringMeanings(const QList<PlacedMeaning>& meanings, int fromWord, int toWord)
{
    QList<PlacedMeaning> covering;
    for (const PlacedMeaning& m : meanings) {
        // The run ends at firstWord + wordCount - 1: a meaning at word 4 with 3 words covers 4 to
        // 6, so it matches a request for 5 to 6 but not for 5 to 7.
        if (m.firstWord <= fromWord && m.firstWord + m.wordCount - 1 >= toWord)
            covering.append(m);
    }
    std::stable_sort(covering.begin(), covering.end(),
                     [](const PlacedMeaning& a, const PlacedMeaning& b) { return a.wordCount < b.wordCount; });
    QList<PlacedMeaning> out;
    QStringList seen;
    for (const PlacedMeaning& m : covering) {
        // Trimming serves the comparison only; the meaning is returned as it was, spaces included.
        const QString trimmed = m.meaning.trimmed();
        if (seen.contains(trimmed))
            continue;
        seen << trimmed;
        out.append(m);
    }
    return out;
}

// One malformed row fails the whole quiz instead of being skipped, and a missing asset or a null
// "q" gives no questions.
QList<QuizQuestion> parseQuiz(const std::optional<JsonValue>& asset)
{
    if (!asset)
        return {};
    const JsonValue& rows = (*asset)["q"];
    if (rows.isNull())
        return {};
    QList<QuizQuestion> out;
    for (const JsonValue& value : studyArray(rows, "quiz: questions")) {
        const JsonArray& row = studyArray(value, "quiz: a question");
        QuizQuestion q;
        q.surah = studyIntAt(row, 0, "quiz: surah");
        studyIntAt(row, 1, "quiz: position 1"); // must be an integer; not used
        q.ayah = studyIntAt(row, 2, "quiz: ayah");
        q.firstWord = studyIntAt(row, 3, "quiz: first word");
        q.wordCount = studyIntAt(row, 4, "quiz: word count");
        q.word = studyTextAt(row, 5, "quiz: word");
        q.answer = studyTextAt(row, 6, "quiz: answer");
        q.wrongAnswers = {studyTextAt(row, 7, "quiz: first wrong answer"), studyTextAt(row, 8, "quiz: second wrong answer")};
        out.append(q);
    }
    return out;
}

namespace {

// Parses a decoded asset in a worker (inline in test mode).
template <class Parse>
auto parseInWorker(QFuture<std::optional<JsonValue>> decoded, Parse parse)
{
    // The continuation itself returns a future, so unwrap() flattens the nested result into one.
    // The JSON and the parser are captured by value, which keeps them alive until the worker has
    // finished; an error raised by the parser comes out of the returned future.
    return decoded
        .then([parse](const std::optional<JsonValue>& json) {
            return runInWorker(QStringLiteral("study content"), [parse, json] { return parse(json); },
                               WorkerPlacement::InlineInTestMode);
        })
        .unwrap();
}

} // namespace

// The quiz and readings factories capture `this`, so the repository must outlive any run of them.
// Retry cannot bring back a failed load, since load() has already kept it as none; it only lets a
// failed parse run again on the same JSON. As the groups skip load(), loadsOf() stays 0 for their
// asset.
PackagedStudyContentRepository::PackagedStudyContentRepository()
    : m_quiz([this] { return parseInWorker(load(QString::fromLatin1(kQuizAsset)), parseQuiz); }, MemoFailure::Retry)
    , m_readings([this] { return parseInWorker(load(QString::fromLatin1(kReadingsAsset)), WordReadingsIndex::parse); },
                 MemoFailure::Retry)
    , m_tanzil(
          [] {
              // Any failure, in loading or in parsing, is an empty index, kept.
              return JsonAsset::load(QString::fromLatin1(kTanzilAsset),
                                     [](const JsonValue& json) { return TanzilIndex::parse(json); })
                  .onFailed([] { return TanzilIndex(); });
          },
          MemoFailure::Keep)
{
}

PackagedStudyContentRepository::~PackagedStudyContentRepository() = default;

// Keeps one memo per asset name, so the three extras queries share a single decode. The two hashes
// have no lock, so calls must not overlap on different threads.
QFuture<std::optional<JsonValue>> PackagedStudyContentRepository::load(const QString& asset)
{
    std::shared_ptr<Memo<std::optional<JsonValue>>>& memo = m_loads[asset];
    if (!memo) {
        // The failure is turned into none inside the factory, so the memo sees an ordinary value
        // and callers never get a load error.
        memo = std::make_shared<Memo<std::optional<JsonValue>>>(
            [this, asset] {
                ++m_loadCounts[asset];
                return JsonAsset::load(asset, [](const JsonValue& json) { return std::optional<JsonValue>(json); })
                    .onFailed([] { return std::optional<JsonValue>(); });
            },
            MemoFailure::Keep);
    }
    return onUiThread(memo->get());
}

QFuture<QList<QuizQuestion>> PackagedStudyContentRepository::quiz()
{
    return onUiThread(m_quiz.get());
}

QFuture<WordReadingsIndex> PackagedStudyContentRepository::readings()
{
    return onUiThread(m_readings.get());
}

QFuture<TanzilIndex> PackagedStudyContentRepository::tanzilat()
{
    return onUiThread(m_tanzil.get());
}

// The aims are keyed by the surah number as decimal text, so surah 2 is looked up as "2".
QFuture<std::optional<QString>> PackagedStudyContentRepository::surahAims(int surah)
{
    return load(QString::fromLatin1(kExtrasAsset)).then([surah](const std::optional<JsonValue>& json) {
        if (!json)
            return std::optional<QString>();
        return (*json)["aims"].stringAt(QString::number(surah));
    });
}

// Serves both passage() and benefits(). `member` is the asset key as well as the label in errors,
// and its bare pointer is kept until the continuation runs, so it must be a string literal or live
// as long. `first` stops at the first match and also leaves the texts unread.
QFuture<QList<AyahRangeNote>> PackagedStudyContentRepository::ranges(const char* member, int surah, int ayah, bool first)
{
    const bool withTexts = !first;
    return load(QString::fromLatin1(kExtrasAsset)).then([member, surah, ayah, first, withTexts](const std::optional<JsonValue>& json) {
        QList<AyahRangeNote> out;
        if (!json || (*json)[member].isNull())
            return out;
        for (const JsonValue& value : studyArray((*json)[member], member)) {
            const JsonArray& row = studyArray(value, member);
            // Rows of other surahs are left before their range is read, so a bad range there
            // raises nothing.
            if (studyIntAt(row, 0, member) != surah)
                continue;
            const int from = studyIntAt(row, 1, member);
            const int to = studyIntAt(row, 2, member);
            // Both ends belong to the range: a row [2, 5, 7] matches ayahs 5, 6 and 7 of surah 2.
            if (from > ayah || to < ayah)
                continue;
            AyahRangeNote note{from, to, {}};
            // Position 3 is touched only here, so "topics" rows need just three positions.
            if (withTexts) {
                for (const JsonValue& text : studyArrayAt(row, 3, member)) {
                    const std::optional<QString> t = text.toString();
                    if (!t)
                        throw StudyFormatError(QString::fromLatin1(member) + u": a text that is not a text"_s);
                    note.texts << *t;
                }
            }
            out.append(note);
            if (first)
                break;
        }
        return out;
    });
}

QFuture<std::optional<AyahRangeNote>> PackagedStudyContentRepository::passage(int surah, int ayah)
{
    return ranges("topics", surah, ayah, true).then([](const QList<AyahRangeNote>& found) {
        return found.isEmpty() ? std::optional<AyahRangeNote>() : std::optional<AyahRangeNote>(found.first());
    });
}

QFuture<QList<AyahRangeNote>> PackagedStudyContentRepository::benefits(int surah, int ayah)
{
    return ranges("benefits", surah, ayah, false);
}

QFuture<QList<PlacedMeaning>> PackagedStudyContentRepository::gharib(int surah, int ayah)
{
    return load(QString::fromLatin1(kGharibAsset)).then([surah, ayah](const std::optional<JsonValue>& json) {
        return gharibOfAyah(json, surah, ayah);
    });
}

// The word range is applied after the ayah's rows have all been read, so a malformed row raises
// even when it lies outside the requested words.
QFuture<QList<PlacedMeaning>> PackagedStudyContentRepository::gharibFor(int surah, int ayah, int fromWord, int toWord)
{
    return gharib(surah, ayah).then([fromWord, toWord](const QList<PlacedMeaning>& meanings) {
        return coveringMeanings(meanings, fromWord, toWord);
    });
}

} // namespace sq
