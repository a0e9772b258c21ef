#pragma once

// The study content of the packaged JSON assets that are not databases: the word quiz, the
// word readings (word_readings_index.h), the short-tafsir extras (surah aims, thematic
// passages, benefits), the memorisation groups ("tanzilat") and the rare-word meanings
// ("gharib"). Every asset is keyed by the edition's own surah, ayah and word numbers, so
// nothing here maps between narrations.
//
// `StudyContentRepository` is the port (registered by type; the word study card, the tray and
// the ten-readings repository read it); `PackagedStudyContentRepository` reads the packaged
// assets. Each asset is decoded once (a failed load is none for the rest of the process:
// nothing retries it); the quiz, the readings and the groups are built in a worker.

#include "core/async/memo.h"
#include "core/json/json_value.h"
#include "data/study/word_readings_index.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace sq {

// One vocabulary question on a run of printed words.
struct QuizQuestion
{
    int surah = 0;
    int ayah = 0;
    int firstWord = 0;
    int wordCount = 0;
    QString word;   // the word or words as written
    QString answer; // the right meaning
    QStringList wrongAnswers; // exactly two

    bool operator==(const QuizQuestion&) const = default;
};

// A range of ayahs of one surah with notes (none for a passage).
struct AyahRangeNote
{
    int fromAyah = 0;
    int toAyah = 0;
    QStringList texts;

    bool operator==(const AyahRangeNote&) const = default;
};

// One place of a memorisation group.
struct TanzilPlace
{
    int surah = 0;
    int fromAyah = 0;
    int fromWord = 0;
    int toAyah = 0;
    int toWord = 0; // 0: the end of the ayah
    QList<std::pair<int, int>> words; // the marked words, (ayah, word)

    // {surah, fromAyah, fromWord, toAyah, toWord, words: [[ayah, word]…]}.
    QVariantMap toMap() const;
    static TanzilPlace fromMap(const QVariantMap& map);
    bool operator==(const TanzilPlace&) const = default;
};

struct TanzilGroup
{
    int id = 0;
    int n = 0; // the number of places the group counts
    std::optional<QString> b; // a note of one or more lines
    QList<TanzilPlace> places;

    // "تنزيلة " and n formatted when n is above 1, else "غريبة".
    QString title(const std::function<QString(int)>& format) const;
    // {id, n, b (absent for none), places}; the views of a group take it whole.
    QVariantMap toMap() const;
    static TanzilGroup fromMap(const QVariantMap& map);
    bool operator==(const TanzilGroup&) const = default;
};

// A marked word of a covering place in one ayah.
struct TanzilMark
{
    int word = 0;
    TanzilGroup group;
    TanzilPlace place;
};

// The groups by the ayahs their places cover.
class TanzilIndex
{
public:
    TanzilIndex() = default;
    // From the decoded asset ({"groups": [...]}); an empty index for none. Raises
    // StudyFormatError on a malformed group or place.
    static TanzilIndex parse(const std::optional<JsonValue>& json);

    QList<std::pair<TanzilGroup, TanzilPlace>> ofAyah(int surah, int ayah) const;
    QList<TanzilMark> marksOfAyah(int surah, int ayah) const;
    const QList<TanzilGroup>& groups() const { return m_groups; }

private:
    QList<TanzilGroup> m_groups;
    QHash<std::pair<int, int>, QList<std::pair<int, int>>> m_byAyah; // to (group, place) indexes
};

// A rare-word meaning placed on a run of words.
struct PlacedMeaning
{
    int firstWord = 0;
    int wordCount = 0;
    QString book; // empty when the book index is past the end of the book list
    QString meaning;

    bool operator==(const PlacedMeaning&) const = default;
};

// The gharib asset's meanings of an ayah, in asset order; a negative book index raises
// StudyFormatError. An empty list for none or a missing key.
QList<PlacedMeaning> gharibOfAyah(const std::optional<JsonValue>& asset, int surah, int ayah);
// The meanings whose run covers fromWord..toWord, narrowest first (ties in their order), one
// per distinct trimmed meaning.
QList<PlacedMeaning> coveringMeanings(const QList<PlacedMeaning>& meanings, int fromWord, int toWord);
// The quiz asset's questions (rows of nine).
QList<QuizQuestion> parseQuiz(const std::optional<JsonValue>& asset);

class StudyContentRepository
{
public:
    virtual ~StudyContentRepository() = default;

    virtual QFuture<QList<QuizQuestion>> quiz() = 0;
    virtual QFuture<WordReadingsIndex> readings() = 0;
    virtual QFuture<std::optional<QString>> surahAims(int surah) = 0;
    // The first thematic passage containing the ayah.
    virtual QFuture<std::optional<AyahRangeNote>> passage(int surah, int ayah) = 0;
    // Every benefit row whose range contains the ayah.
    virtual QFuture<QList<AyahRangeNote>> benefits(int surah, int ayah) = 0;
    virtual QFuture<TanzilIndex> tanzilat() = 0;
    virtual QFuture<QList<PlacedMeaning>> gharib(int surah, int ayah) = 0;
    virtual QFuture<QList<PlacedMeaning>> gharibFor(int surah, int ayah, int fromWord, int toWord) = 0;
};

class PackagedStudyContentRepository final : public StudyContentRepository
{
public:
    static constexpr const char* kQuizAsset = "assets/data/word_quiz.json.gz";
    static constexpr const char* kReadingsAsset = "assets/data/word_readings.json.gz";
    static constexpr const char* kExtrasAsset = "assets/data/mukhtasar_extras.json.gz";
    static constexpr const char* kTanzilAsset = "assets/data/tanzilat.json.gz";
    static constexpr const char* kGharibAsset = "assets/data/gharib_words.json.gz";

    PackagedStudyContentRepository();
    ~PackagedStudyContentRepository() override;

    QFuture<QList<QuizQuestion>> quiz() override;
    QFuture<WordReadingsIndex> readings() override;
    QFuture<std::optional<QString>> surahAims(int surah) override;
    QFuture<std::optional<AyahRangeNote>> passage(int surah, int ayah) override;
    QFuture<QList<AyahRangeNote>> benefits(int surah, int ayah) override;
    QFuture<TanzilIndex> tanzilat() override;
    QFuture<QList<PlacedMeaning>> gharib(int surah, int ayah) override;
    QFuture<QList<PlacedMeaning>> gharibFor(int surah, int ayah, int fromWord, int toWord) override;

    // How many times an asset was read from the bundle (for the tests of the memo).
    int loadsOf(const QString& asset) const { return m_loadCounts.value(asset); }

private:
    // The decoded asset, none when it failed (kept for the process).
    QFuture<std::optional<JsonValue>> load(const QString& asset);
    // The ranges of "topics" or "benefits" containing the ayah.
    QFuture<QList<AyahRangeNote>> ranges(const char* member, int surah, int ayah, bool first);

    QHash<QString, std::shared_ptr<Memo<std::optional<JsonValue>>>> m_loads;
    QHash<QString, int> m_loadCounts;
    Memo<QList<QuizQuestion>> m_quiz;
    Memo<WordReadingsIndex> m_readings;
    Memo<TanzilIndex> m_tanzil;
};

} // namespace sq
