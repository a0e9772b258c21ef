/*
 * Turns database rows and their compact text columns into the history's values, and some of these
 * values back into text or JSON. A row is refused only when a column that identifies it is null.
 * Other gaps become zero, empty text or the Recited reason, and unreadable list items are dropped
 * one by one, so damaged details do not cost the whole row. Nothing here reads the database or the
 * clock: rows and dates are passed in.
 */
#include "data/tasmee_history/tasmee_history_records.h"

#include <QtCore/QStringList>
#include <QtCore/QTimeZone>

#include <algorithm>
#include <array>

namespace sq {

namespace {

// Indexed by the value of TasmeeRevealReason, so the order must match the enum. The names are
// stored in the database and compared in its queries, so changing one changes the meaning of
// existing rows.
constexpr std::array kReasonNames{u"recited", u"hint", u"skipped"};
// Indexed by the value of TasmeeWordMark in the same way. Reordering either side alone would make
// stored letters read back as other marks.
constexpr std::array kMarkLetters{u'd', u'm', u'h', u'u'};

int intOf(const SqlRow& row, QStringView column)
{
    return int(row.integer(column).value_or(0));
}

} // namespace

QString tasmeeReasonName(TasmeeRevealReason reason)
{
    return QString::fromUtf16(kReasonNames[std::size_t(reason)]);
}

TasmeeRevealReason tasmeeReasonOf(const QString& text)
{
    for (std::size_t i = 0; i < kReasonNames.size(); ++i) {
        if (text == QStringView(kReasonNames[i]))
            return TasmeeRevealReason(i);
    }
    return TasmeeRevealReason::Recited;
}

QChar tasmeeWordMarkLetter(TasmeeWordMark mark)
{
    return QChar(kMarkLetters[std::size_t(mark)]);
}

TasmeeUnitFlags tasmeeDecodeFlags(const QString& text)
{
    TasmeeUnitFlags flags;
    for (QStringView item : QStringView(text).split(u',', Qt::SkipEmptyParts)) {
        // The star has to come off before the number is parsed, since toInt fails on "5*".
        const bool missed = item.endsWith(u'*');
        if (missed)
            item.chop(1);
        bool ok = false;
        const int position = item.toInt(&ok);
        if (!ok)
            continue;
        // A starred word goes into both sets, which keeps missedWords within flaggedWords: "3,5*"
        // gives flagged {3, 5} and missed {5}.
        flags.flaggedWords.insert(position);
        if (missed)
            flags.missedWords.insert(position);
    }
    return flags;
}

QString tasmeeEncodeFlags(const TasmeeUnitFlags& flags)
{
    QList<int> positions(flags.flaggedWords.begin(), flags.flaggedWords.end());
    // QSet has no fixed order, so sorting is what makes equal flags give equal text. Flagged {7,
    // 3, 5} with 5 missed becomes "3,5*,7". A missed position that is not flagged would not be
    // written.
    std::sort(positions.begin(), positions.end());
    QStringList items;
    items.reserve(positions.size());
    for (int position : positions)
        items.append(QString::number(position) + (flags.missedWords.contains(position) ? QStringLiteral("*") : QString()));
    return items.join(u',');
}

TasmeeWordMarks tasmeeDecodeWordMarks(const QString& text)
{
    TasmeeWordMarks marks;
    for (QStringView item : QStringView(text).split(u',', Qt::SkipEmptyParts)) {
        // The shortest valid item has four characters, such as "1.2m". The check also keeps back()
        // and first() below within bounds.
        if (item.size() < 4)
            continue;
        const auto letter = std::find(kMarkLetters.begin(), kMarkLetters.end(), item.back().unicode());
        if (letter == kMarkLetters.end())
            continue;
        // Without its letter the item must split into exactly two numbers: "1.2.3m" gives three
        // parts and "12.m" gives an empty second one, so both are skipped.
        const QList<QStringView> parts = item.first(item.size() - 1).split(u'.');
        if (parts.size() != 2)
            continue;
        bool firstOk = false;
        bool secondOk = false;
        const int first = parts[0].toInt(&firstOk);
        const int second = parts[1].toInt(&secondOk);
        if (!firstOk || !secondOk)
            continue;
        // The place of the letter in kMarkLetters is the enum value: 'm' is at index 1, which is
        // Missed.
        marks.insert({first, second}, TasmeeWordMark(letter - kMarkLetters.begin()));
    }
    return marks;
}

QJsonObject TasmeeVoiceClip::toJson() const
{
    return {{QStringLiteral("k"), key}, {QStringLiteral("s"), start}, {QStringLiteral("n"), length}};
}

std::optional<TasmeeVoiceClip> TasmeeVoiceClip::fromJson(const QJsonObject& object)
{
    const QJsonValue key = object.value(QStringLiteral("k"));
    const QJsonValue start = object.value(QStringLiteral("s"));
    const QJsonValue length = object.value(QStringLiteral("n"));
    // A key absent from the object reads as undefined and fails these type checks, so a partial
    // object gives no clip instead of one filled with zeros.
    if (!key.isString() || !start.isDouble() || !length.isDouble())
        return std::nullopt;
    // The numbers go through double, which holds whole numbers exactly up to 2^53. A fraction is
    // cut off.
    return TasmeeVoiceClip{key.toString(), qint64(start.toDouble()), qint64(length.toDouble())};
}

QString tasmeeAyahKey(int surah, int ayah)
{
    return QString::number(surah) + u':' + QString::number(ayah);
}

std::optional<TasmeeVoiceClip> tasmeeClipOf(int surah, int ayah, qint64 start, qint64 length)
{
    // Units read from rows without clip columns carry length 0, and this check is what turns them
    // into "no clip".
    if (length < 1 || start < 0)
        return std::nullopt;
    return TasmeeVoiceClip{tasmeeAyahKey(surah, ayah), start, length};
}

std::optional<TasmeeSittingRecord> TasmeeSittingRecord::fromRow(const SqlRow& row)
{
    const std::optional<QString> id = row.text(u"id");
    const std::optional<qint64> started = row.integer(u"started_at");
    if (!id || !started)
        return std::nullopt;
    TasmeeSittingRecord record;
    record.id = *id;
    // The column holds milliseconds since the epoch, an instant without a zone. The conversion
    // changes only how it is shown and which calendar day it falls on.
    record.startedAt = QDateTime::fromMSecsSinceEpoch(*started).toLocalTime();
    record.seconds = row.integer(u"seconds").value_or(0);
    record.title = row.text(u"title").value_or(QString());
    record.subtitle = row.text(u"subtitle").value_or(QString());
    record.units = intOf(row, u"units");
    record.recited = intOf(row, u"recited");
    record.hints = intOf(row, u"hints");
    record.skipped = intOf(row, u"skipped");
    record.corrections = intOf(row, u"corrections");
    record.hasAudio = row.integer(u"has_audio").value_or(0) == 1;
    return record;
}

std::optional<TasmeeUnitRecord> TasmeeUnitRecord::fromRow(const SqlRow& row)
{
    const std::optional<QString> sittingId = row.text(u"sitting_id");
    const std::optional<qint64> surah = row.integer(u"surah");
    const std::optional<qint64> ayah = row.integer(u"ayah");
    if (!sittingId || !surah || !ayah)
        return std::nullopt;
    TasmeeUnitRecord record;
    record.sittingId = *sittingId;
    record.surah = int(*surah);
    record.ayah = int(*ayah);
    record.label = row.text(u"label").value_or(QString());
    record.page = intOf(row, u"page");
    // A null reason becomes empty text, which tasmeeReasonOf reads as Recited.
    record.reason = tasmeeReasonOf(row.text(u"reason").value_or(QString()));
    record.flagged = intOf(row, u"flagged");
    record.missed = intOf(row, u"missed");
    record.clipStart = row.integer(u"clip_start").value_or(0);
    record.clipLength = row.integer(u"clip_length").value_or(0);
    record.flags = tasmeeDecodeFlags(row.text(u"flags").value_or(QString()));
    record.verified = row.integer(u"verified").value_or(0) == 1;
    record.wordMarks = tasmeeDecodeWordMarks(row.text(u"word_marks").value_or(QString()));
    return record;
}

int TasmeeStaleAyah::daysSince(const QDateTime& now) const
{
    // Integer division drops the unfinished day: 47 hours give 1 and 49 hours give 2.
    return int(lastAt.msecsTo(now) / (24LL * 3600 * 1000));
}

int tasmeeStreakOf(const QSet<QDate>& days, QDate today)
{
    if (days.isEmpty())
        return 0;
    // Calendar steps, never 24-hour ones: a day of 23 or 25 hours is still one day back.
    QDate day = days.contains(today) ? today : today.addDays(-1);
    // Counts until the first gap. With sittings on the 10th, 9th and 7th, the result is 2 when
    // today is the 10th or the 11th, and 0 when it is the 12th, because the count then starts from
    // the empty 11th.
    int streak = 0;
    while (days.contains(day)) {
        ++streak;
        day = day.addDays(-1);
    }
    return streak;
}

} // namespace sq
