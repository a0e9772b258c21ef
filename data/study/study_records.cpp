/*
 * Turns stored column texts into the study records and the records into maps for display. JSON
 * columns go through one lenient list reader, then a strict reader of each object, so a bad value
 * empties the list instead of raising an error. An absent field travels as a null variant and is
 * read back from it as none. A short text with a video is a talk: its title is distilled from the
 * text, and talks are listed after written notes.
 */
#include "data/study/study_records.h"

#include "core/arabic_text/study_text_cleaner.h"
#include "core/numerals/numerals.h"
#include "data/study/irab_sources.h"
#include "data/study/study_sites.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>

#include <cmath>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

// A stored JSON list; empty for none, an empty text, malformed JSON or another value.
QJsonArray storedJsonArray(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    // Text that parses may still be no list: {"type":"image"} has no parse error but is an object,
    // so it gives the empty list too.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return {};
    return document.array();
}

// None becomes an invalid variant, which textOrNone and numberOrNone read back as none. An empty
// text that is present stays a text and survives the round trip.
QVariant orNull(const std::optional<QString>& value)
{
    return value ? QVariant(*value) : QVariant();
}

QVariant orNull(const std::optional<int>& value)
{
    return value ? QVariant(*value) : QVariant();
}

std::optional<QString> textOrNone(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
}

// A key missing from a map also arrives as an invalid variant, so it is none and not 0.
std::optional<int> numberOrNone(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional<int>(value.toInt());
}

// Without this overload an optional qint64 would convert to the optional int one and a wide id
// would be narrowed.
QVariant orNull(const std::optional<qint64>& value)
{
    return value ? QVariant(*value) : QVariant();
}

// A JSON value read as an optional text: absent or null is none, anything but text fails.
bool readOptionalText(const QJsonObject& object, const QString& key, std::optional<QString>& out)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) {
        out.reset();
        return true;
    }
    // The false return makes StudyNoteMedia::parse drop its whole list; `out` keeps what it held.
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

// Gives one element of a JSON list as text. Nested lists and objects become compact JSON, so [1,
// 2] reads "[1,2]".
QString jsonValueText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Whole numbers print without a point or exponent: 4.0 gives "4", while 2.5 goes on to the
        // 17-digit form. The bound lies just under 2^53, up to which a double holds whole numbers
        // exactly, and it keeps the cast to qint64 in range.
        if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 9.0e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 17);
    }
    case QJsonValue::Bool: return value.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::Null: return u"null"_s;
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Undefined: break;
    }
    return {};
}

QVariantList mediaMaps(const QList<StudyNoteMedia>& media)
{
    return studyMaps(media);
}

// The steps of the talk title, each compiled once.
struct TalkTitlePatterns
{
    // Makes \s and \S follow Unicode, so a no-break space counts as a space.
    static constexpr auto kUnicode = QRegularExpression::UseUnicodePropertiesOption;
    QRegularExpression slash{u"\\s*/\\s*|\\n"_s, kUnicode};
    // A square bracket that mentions an ayah goes whole, as in "[آية 5]".
    QRegularExpression bracketedAyah{u"\\[[^\\]]*[آأ]ي[^\\]]*\\]"_s, kUnicode};
    // Takes the word for ayah in its singular, dual or plural form with its number, parentheses
    // and any list or range after it: "الآية رقم (12)" and "الآيات 5 - 7" both go whole.
    QRegularExpression ayahNumber{
        u"\\(?\\s*(أحكام\\s+)?(ال)?[آأ]ي(ة|تان|تين|ات)\\s*(رقم)?\\s*\\(?\\s*[0-9٠-٩][0-9٠-٩\\s\\-–*و]*\\)?"_s, kUnicode};
    // Takes the word for surah and the one word after it, or two for a name such as "آل عمران".
    // The lookbehind refuses a match that starts inside a longer word.
    QRegularExpression surahReference{u"(?<![\\x{0621}-\\x{064A}])(ل?سور[ةه])\\s+([آا]ل\\s+)?[^\\s|]+"_s, kUnicode};
    // A name, a colon and a number, such as "البقرة: 255".
    QRegularExpression namedNumber{u"\\S+\\s*:\\s*[0-9٠-٩]+"_s, kUnicode};
    QRegularExpression digits{u"[0-9٠-٩]+"_s, kUnicode};
    // Parentheses that the earlier removals left empty or unclosed.
    QRegularExpression emptyParentheses{u"\\(\\s*\\)|\\(\\s*$|\\(\\s*\\|"_s, kUnicode};
    QRegularExpression pieceEnds{u"^[\\s.*:\\-–]+|[\\s.*:\\-–]+$"_s, kUnicode};
    QRegularExpression space{u"\\s+"_s, kUnicode};
};

// Built on the first call and shared afterwards; C++ guarantees that a local static is initialised
// once even when threads race to it.
const TalkTitlePatterns& talkTitlePatterns()
{
    static const TalkTitlePatterns patterns;
    return patterns;
}

} // namespace

std::optional<QString> cleanedStudyText(const std::optional<QString>& stored)
{
    if (!stored)
        return std::nullopt;
    // Trimming comes before both checks, so a text of spaces or " null " is none. The comparison
    // is case-sensitive.
    const QString cleaned = cleanStudyText(*stored).trimmed();
    if (cleaned.isEmpty() || cleaned == u"null")
        return std::nullopt;
    return cleaned;
}

QVariantMap AsbabBookEntry::toMap() const
{
    return {{u"title"_s, title},       {u"author"_s, author},     {u"deathYear"_s, orNull(deathYear)},
            {u"text"_s, text},         {u"ayahFrom"_s, ayahFrom}, {u"ayahTo"_s, ayahTo}};
}

QVariantMap NasekhEntry::toMap() const
{
    return {{u"passage"_s, passage}, {u"bookName"_s, bookName},         {u"author"_s, author},
            {u"deathYear"_s, orNull(deathYear)}, {u"part"_s, orNull(part)}, {u"page"_s, orNull(page)}};
}

QVariantMap SurahInfo::toMap() const
{
    return {{u"revelationType"_s, orNull(revelationType)}, {u"revelationOrder"_s, orNull(revelationOrder)},
            {u"introduction"_s, orNull(introduction)},     {u"names"_s, orNull(names)},
            {u"purposes"_s, orNull(purposes)},             {u"topics"_s, orNull(topics)},
            {u"virtues"_s, orNull(virtues)},               {u"prophetGuidance"_s, orNull(prophetGuidance)}};
}

std::optional<QString> StudyNoteMedia::openUrl() const
{
    if (!url)
        return std::nullopt;
    // Strict mode refuses malformed characters instead of repairing them, so outer spaces are
    // trimmed before parsing.
    const QUrl link(url->trimmed(), QUrl::StrictMode);
    if (!link.isValid())
        return std::nullopt;
    const QString scheme = link.scheme().toLower();
    // A relative link has an empty scheme and ends here as none.
    if (scheme != u"http" && scheme != u"https")
        return std::nullopt;
    // For the video site, a path "/embed/ab1" becomes the watch address of "ab1"; other links fall
    // through.
    if (const std::optional<QString> watch = studyVideoWatchAddress(link))
        return watch;
    return *url;
}

QList<StudyNoteMedia> StudyNoteMedia::parse(const std::optional<QString>& text)
{
    QList<StudyNoteMedia> out;
    for (const QJsonValue& element : storedJsonArray(text)) {
        // One bad element empties the whole list: [{"type":"image"}, 5] gives no media, not one.
        if (!element.isObject())
            return {};
        const QJsonObject object = element.toObject();
        StudyNoteMedia medium;
        std::optional<QString> type;
        if (!readOptionalText(object, u"type"_s, type) || !readOptionalText(object, u"url"_s, medium.url)
            || !readOptionalText(object, u"file"_s, medium.file))
            return {};
        medium.type = type.value_or(QString());
        out << medium;
    }
    return out;
}

// `isVideo` and `openUrl` are worked out here from the type and the link; they are not stored
// fields.
QVariantMap StudyNoteMedia::toMap() const
{
    return {{u"type"_s, type},
            {u"url"_s, orNull(url)},
            {u"file"_s, orNull(file)},
            {u"isVideo"_s, isVideo()},
            {u"openUrl"_s, orNull(openUrl())}};
}

// Pieces are judged one by one, unlike the media list: "2:5-7, 115:1, x" gives the single place 2,
// 5 to 7. The order of the text is kept, and so are duplicates.
QList<HafsPlace> HafsPlace::parse(const std::optional<QString>& text)
{
    static const QRegularExpression piece(u"^([0-9]+):([0-9]+)(?:-([0-9]+))?$"_s);
    QList<HafsPlace> out;
    if (!text)
        return out;
    for (const QString& raw : text->split(u',')) {
        const QRegularExpressionMatch match = piece.match(raw.trimmed());
        if (!match.hasMatch())
            continue;
        // `toOk` starts true because the short form "2:5" has no third number to convert; its `to`
        // is then set to `from`.
        bool surahOk = false, fromOk = false, toOk = true;
        HafsPlace place;
        place.surah = match.captured(1).toInt(&surahOk);
        place.from = match.captured(2).toInt(&fromOk);
        place.to = match.hasCaptured(3) ? match.captured(3).toInt(&toOk) : place.from;
        // toInt reports a number too large for an int through its flag, so such a piece is dropped
        // here and not read as 0.
        if (!surahOk || !fromOk || !toOk || place.surah < 1 || place.surah > 114)
            continue;
        out << place;
    }
    return out;
}

QVariantMap HafsPlace::toMap() const
{
    return {{u"surah"_s, surah}, {u"from"_s, from}, {u"to"_s, to}};
}

bool isTalkText(const QString& text, const QList<StudyNoteMedia>& media)
{
    // Vowel marks count as units too. A text of 149 units can be a talk, one of 150 cannot.
    if (text.size() >= 150)
        return false;
    for (const StudyNoteMedia& medium : media) {
        if (medium.isVideo())
            return true;
    }
    return false;
}

// Cuts references out of the text, splits the rest at the bars and joins what is left. "أحكام
// الصيام / سورة البقرة: 183" becomes two pieces; the surah and the number go, the second piece is
// empty and dropped, and "أحكام الصيام" remains.
QString StudyNote::talkTitle(const QString& text, const QString& fallback)
{
    const TalkTitlePatterns& p = talkTitlePatterns();
    QString t = text;
    // The stretching stroke goes first, since it would split words that the patterns below spell
    // out.
    t.remove(u'\u0640');
    // One spelling is needed for the prefix check near the end.
    t.replace(u"القران"_s, u"القرآن"_s);
    t.replace(p.slash, u" | "_s);
    // Whole references go before bare digits: with the digits gone first, the ayah and name
    // patterns would find no number and leave their words behind.
    t.remove(p.bracketedAyah);
    t.remove(p.ayahNumber);
    t.remove(p.surahReference);
    t.remove(p.namedNumber);
    t.remove(p.digits);
    t.remove(p.emptyParentheses);
    QStringList pieces;
    for (const QString& raw : t.split(u'|')) {
        QString piece = raw.trimmed();
        // Strips dashes, points and colons left hanging at either end, so "- title." gives
        // "title".
        piece.remove(p.pieceEnds);
        if (!piece.isEmpty())
            pieces << piece;
    }
    t = pieces.join(u" · "_s);
    // Removals inside a piece leave double spaces, which collapse to one.
    t.replace(p.space, u" "_s);
    t = t.trimmed();
    static const QString rulings = u"من أحكام القرآن"_s;
    // Whatever follows this phrase is dropped, so such clips share one title.
    if (t.startsWith(rulings))
        return rulings;
    // A text made of references alone, such as "سورة البقرة 5", leaves nothing and takes the
    // fallback.
    return t.isEmpty() ? fallback : t;
}

QVariantMap StudyNote::toMap() const
{
    return {{u"id"_s, id},
            {u"title"_s, orNull(title)},
            {u"text"_s, text},
            {u"source"_s, orNull(source)},
            {u"media"_s, mediaMaps(media)},
            {u"places"_s, studyMaps(places)},
            {u"isTalk"_s, isTalk()}};
}

QVariantMap QaSet::toMap() const
{
    return {{u"id"_s, id}, {u"title"_s, title}, {u"description"_s, orNull(description)}, {u"count"_s, count}};
}

// Order and count are kept, and a JSON null stays as the text "null": ["a", 4, true] gives "a",
// "4", "true".
QStringList QaItem::parseOptions(const std::optional<QString>& text)
{
    QStringList out;
    for (const QJsonValue& element : storedJsonArray(text))
        out << jsonValueText(element);
    return out;
}

QVariantMap QaItem::toMap() const
{
    return {{u"id"_s, id},
            {u"question"_s, question},
            {u"answer"_s, answer},
            {u"options"_s, options},
            {u"correct"_s, orNull(correct)},
            {u"explanation"_s, orNull(explanation)}};
}

QVariantMap AyahStudyNote::toMap() const
{
    return {{u"id"_s, id},
            {u"text"_s, text},
            {u"source"_s, orNull(source)},
            {u"bookName"_s, orNull(bookName)},
            {u"media"_s, mediaMaps(media)},
            {u"isTalk"_s, isTalk()}};
}

// A stable split: written W1, talk T1, written W2, talk T2 come out as W1, W2, T1, T2.
QList<AyahStudyNote> writtenThenTalks(const QList<AyahStudyNote>& notes, const QString& fallback)
{
    QList<AyahStudyNote> written;
    QList<AyahStudyNote> talks;
    for (const AyahStudyNote& note : notes) {
        if (!note.isTalk()) {
            written << note;
            continue;
        }
        AyahStudyNote talk = note;
        // The title replaces the text in the copy alone; the id, source and media stay, and the
        // caller's list is untouched.
        talk.text = StudyNote::talkTitle(note.text, fallback);
        talks << talk;
    }
    return written + talks;
}

QVariantMap AyahTopic::toMap() const
{
    return {{u"topicId"_s, orNull(topicId)}, {u"name"_s, name}};
}

QVariantMap WordMeaning::toMap() const
{
    return {{u"word"_s, word}, {u"meaning"_s, meaning}, {u"bookName"_s, orNull(bookName)}, {u"bookAuthor"_s, orNull(bookAuthor)}};
}

WordMeaning WordMeaning::fromMap(const QVariantMap& map)
{
    // The values fill the struct by position, so they must follow the order of its fields.
    return {map.value(u"word"_s).toString(), map.value(u"meaning"_s).toString(), textOrNone(map.value(u"bookName"_s)),
            textOrNone(map.value(u"bookAuthor"_s))};
}

// Tests the two known prefixes first, then falls back to the stored name and author. With neither
// stored the label is empty, and with one there is no separator.
QString SarfEntry::bookLabel() const
{
    const IrabBookSources& sources = irabBookSources();
    const QString name = bookName.value_or(QString());
    if (name.startsWith(sources.mujtabaPrefix))
        return sources.mujtabaPrefix + u" · "_s + sources.mujtabaAuthor;
    if (name.startsWith(sources.tibyanPrefix))
        return sources.tibyanPrefix + u" · "_s + sources.tibyanAuthor + u" (ت "_s
            + formatNumerals(QString::number(sources.tibyanDeathYear)) + u" هـ)"_s;
    QStringList parts;
    if (!name.isEmpty())
        parts << name;
    if (bookAuthor && !bookAuthor->isEmpty())
        parts << *bookAuthor;
    return parts.join(u" · "_s);
}

// `bookLabel` is derived; fromMap ignores it, and it is worked out again from the name and author.
QVariantMap SarfEntry::toMap() const
{
    return {{u"text"_s, text},
            {u"bookName"_s, orNull(bookName)},
            {u"bookAuthor"_s, orNull(bookAuthor)},
            {u"bookLabel"_s, bookLabel()},
            {u"sharedWith"_s, orNull(sharedWith)},
            {u"rangeFrom"_s, orNull(rangeFrom)},
            {u"rangeTo"_s, orNull(rangeTo)}};
}

SarfEntry SarfEntry::fromMap(const QVariantMap& map)
{
    return {map.value(u"text"_s).toString(),       textOrNone(map.value(u"bookName"_s)),
            textOrNone(map.value(u"bookAuthor"_s)), numberOrNone(map.value(u"sharedWith"_s)),
            numberOrNone(map.value(u"rangeFrom"_s)), numberOrNone(map.value(u"rangeTo"_s))};
}

} // namespace sq
