#pragma once

// The records the study readers build from the study database: plain immutable values, with
// the map of their field names the tray's cards read (QVariantMap, a none a null value).
// Texts said to be cleaned pass through cleanedStudyText.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace sq {

// The clean rule: cleanStudyText, trimmed; an empty result or the text "null" is none.
std::optional<QString> cleanedStudyText(const std::optional<QString>& stored);

struct AsbabBookEntry
{
    QString title;
    QString author;
    std::optional<int> deathYear;
    QString text;
    int ayahFrom = 0;
    int ayahTo = 0;

    QVariantMap toMap() const;
    bool operator==(const AsbabBookEntry&) const = default;
};

struct NasekhEntry
{
    QString passage;
    QString bookName;
    QString author;
    std::optional<int> deathYear;
    std::optional<QString> part;
    std::optional<int> page;

    QVariantMap toMap() const;
    bool operator==(const NasekhEntry&) const = default;
};

struct SurahInfo
{
    std::optional<QString> revelationType;
    std::optional<int> revelationOrder;
    std::optional<QString> introduction;
    std::optional<QString> names;
    std::optional<QString> purposes;
    std::optional<QString> topics;
    std::optional<QString> virtues;
    std::optional<QString> prophetGuidance;

    QVariantMap toMap() const;
    bool operator==(const SurahInfo&) const = default;
};

struct StudyNoteMedia
{
    QString type; // "youtube", "image", "website"; empty when the stored object has none
    std::optional<QString> url;
    std::optional<QString> file;

    bool isVideo() const { return type == u"youtube"; }
    // The link to open: only an http or https address (none otherwise); the video site's
    // embed address becomes its watch address.
    std::optional<QString> openUrl() const;

    // A `media` column: a JSON array of objects; none, "" or any error an empty list.
    static QList<StudyNoteMedia> parse(const std::optional<QString>& text);

    QVariantMap toMap() const;
    bool operator==(const StudyNoteMedia&) const = default;
};

struct HafsPlace
{
    int surah = 0;
    int from = 0;
    int to = 0;

    // An `ayahs_ref` column: "s:a" or "s:a-b" pieces between commas, in ASCII digits; any
    // other piece, a number past an int or a surah outside 1..114 is skipped.
    static QList<HafsPlace> parse(const std::optional<QString>& text);

    QVariantMap toMap() const;
    bool operator==(const HafsPlace&) const = default;
};

// A talk clip: a text under 150 UTF-16 units with at least one video medium.
bool isTalkText(const QString& text, const QList<StudyNoteMedia>& media);

struct StudyNote
{
    qint64 id = 0;
    std::optional<QString> title;
    QString text;
    std::optional<QString> source;
    QList<StudyNoteMedia> media;
    QList<HafsPlace> places;

    static bool isTalkNote(const QString& text, const QList<StudyNoteMedia>& media) { return isTalkText(text, media); }
    bool isTalk() const { return isTalkText(text, media); }
    // The short title made from a talk clip's text.
    static QString talkTitle(const QString& text, const QString& fallback = QStringLiteral("من أحكام القرآن"));

    QVariantMap toMap() const;
    bool operator==(const StudyNote&) const = default;
};

struct QaSet
{
    qint64 id = 0;
    QString title;
    std::optional<QString> description;
    int count = 0;

    QVariantMap toMap() const;
    bool operator==(const QaSet&) const = default;
};

struct QaItem
{
    qint64 id = 0;
    QString question;
    QString answer;
    QStringList options;
    std::optional<int> correct;
    std::optional<QString> explanation;

    // The `options` column: a JSON array, each element kept as text (a number as its text
    // form); none, "" or anything else an empty list.
    static QStringList parseOptions(const std::optional<QString>& text);

    QVariantMap toMap() const;
    bool operator==(const QaItem&) const = default;
};

// A reflection or a rhetoric note (the two readers' records share this shape).
struct AyahStudyNote
{
    qint64 id = 0;
    QString text;
    std::optional<QString> source;
    std::optional<QString> bookName;
    QList<StudyNoteMedia> media;

    bool isTalk() const { return isTalkText(text, media); }

    QVariantMap toMap() const;
    bool operator==(const AyahStudyNote&) const = default;
};
using WaqfaNote = AyahStudyNote;
using BalaghaNote = AyahStudyNote;

// Written notes in order, then the talks in order, each retitled by its talk title.
QList<AyahStudyNote> writtenThenTalks(const QList<AyahStudyNote>& notes, const QString& fallback);

struct AyahTopic
{
    std::optional<qint64> topicId;
    QString name;

    QVariantMap toMap() const;
    bool operator==(const AyahTopic&) const = default;
};

struct WordMeaning
{
    QString word;
    QString meaning;
    std::optional<QString> bookName;
    std::optional<QString> bookAuthor;

    QVariantMap toMap() const;
    // The record again from its map (a null or missing field is none).
    static WordMeaning fromMap(const QVariantMap& map);
    bool operator==(const WordMeaning&) const = default;
};

struct SarfEntry
{
    QString text;
    std::optional<QString> bookName;
    std::optional<QString> bookAuthor;
    std::optional<int> sharedWith;
    std::optional<int> rangeFrom;
    std::optional<int> rangeTo;

    // The heading of the entry: the fixed label of the two books known by a short name (their
    // names start with it, irabBookSources), else the book's name and its author joined by
    // " · ", empty parts left out.
    QString bookLabel() const;

    QVariantMap toMap() const;
    static SarfEntry fromMap(const QVariantMap& map);
    bool operator==(const SarfEntry&) const = default;
};

// A list of records as a list of maps.
template <class T>
QVariantList studyMaps(const QList<T>& records)
{
    QVariantList out;
    out.reserve(records.size());
    for (const T& record : records)
        out << record.toMap();
    return out;
}

} // namespace sq
