/*
 * Shared helpers for the study queries: handles to the two databases, ayah number mapping, the
 * placeholders and arguments of a statement, and checked column reads. The column readers build on
 * each other, the required and cleaned forms on the optional ones, so a missing column or a wrong
 * type raises StudyRowError in all of them.
 */
#include "data/study/study_query.h"

#include "core/ayah_numbering/ayah_numbering.h"
#include "data/study/study_database.h"
#include "data/study/study_records.h"

namespace sq {

using namespace Qt::StringLiterals;

// The handle refers to the database without owning it, so the database must outlive it. Making a
// handle opens nothing; calling it does.
StudyHandle studyHandleOf(StudyDatabase& database)
{
    return [&database] { return database.database(); };
}

StudyHandle vererivoruHandle()
{
    return studyHandleOf(VererivoruDb::instance());
}

StudyHandle irabClassicHandle()
{
    return studyHandleOf(IrabClassicDb::instance());
}

QList<int> hafsAyahsOf(int surah, int qalunAyah)
{
    return wordAyahNumbersForQalun(surah, qalunAyah);
}

// A count of 3 with separator "," gives "?,?,?", and 0 gives an empty text. The count must equal
// the number of values bound.
QString studyPlaceholders(qsizetype count, const QString& separator)
{
    QStringList marks;
    marks.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        marks << u"?"_s;
    return marks.join(separator);
}

// The surah is bound first, so its placeholder must come before those of the ayahs: surah 2 with
// ayahs 5 and 6 gives [2, 5, 6].
QVariantList studyArguments(int surah, const QList<int>& ayahs)
{
    QVariantList args;
    args.reserve(ayahs.size() + 1);
    args << surah;
    for (int ayah : ayahs)
        args << ayah;
    return args;
}

// Where the mapping has no entry, the Hafs number itself is returned. If it maps to 6 and 7, this
// gives 6 and lastQalunAyah() gives 7.
int firstQalunAyah(int surah, int hafsAyah)
{
    const QList<int> qalun = qalunAyahNumbersForTafsir(surah, hafsAyah);
    return qalun.isEmpty() ? hafsAyah : qalun.first();
}

int lastQalunAyah(int surah, int hafsAyah)
{
    const QList<int> qalun = qalunAyahNumbersForTafsir(surah, hafsAyah);
    return qalun.isEmpty() ? hafsAyah : qalun.last();
}

namespace {

// Being noreturn, it lets the switches below end in a call to it without a return value.
[[noreturn]] void badColumn(QStringView column, const char* wanted)
{
    throw StudyRowError(u"column "_s + column.toString() + u" is not "_s + QString::fromLatin1(wanted));
}

} // namespace

// Null is a valid none, but a column absent from the row is an error, so a misspelt name cannot
// pass as missing data. Numbers are not converted to text.
std::optional<QString> optionalText(const SqlRow& row, QStringView column)
{
    if (!row.contains(column))
        badColumn(column, "there");
    const QVariant value = row.value(column);
    switch (sqlTypeOf(value)) {
    case SqlType::Null: return std::nullopt;
    case SqlType::Text: return value.toString();
    default: badColumn(column, "text");
    }
}

// Only null is refused; an empty text passes.
QString requiredText(const SqlRow& row, QStringView column)
{
    const std::optional<QString> text = optionalText(row, column);
    if (!text)
        badColumn(column, "a required text");
    return *text;
}

std::optional<qint64> optionalInteger(const SqlRow& row, QStringView column)
{
    if (!row.contains(column))
        badColumn(column, "there");
    const QVariant value = row.value(column);
    switch (sqlTypeOf(value)) {
    case SqlType::Null: return std::nullopt;
    case SqlType::Integer: return value.toLongLong();
    default: badColumn(column, "an integer");
    }
}

qint64 requiredInteger(const SqlRow& row, QStringView column)
{
    const std::optional<qint64> number = optionalInteger(row, column);
    if (!number)
        badColumn(column, "a required integer");
    return *number;
}

std::optional<int> optionalInt(const SqlRow& row, QStringView column)
{
    const std::optional<qint64> number = optionalInteger(row, column);
    if (!number)
        return std::nullopt;
    // Checked before narrowing: 2147483648 raises instead of wrapping to a negative number.
    if (*number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        badColumn(column, "an int");
    return int(*number);
}

std::optional<QString> cleanedColumn(const SqlRow& row, QStringView column)
{
    return cleanedStudyText(optionalText(row, column));
}

// Only null or a text cleaned away to none becomes empty; a wrong type still raises.
QString cleanedColumnOrEmpty(const SqlRow& row, QStringView column)
{
    return cleanedColumn(row, column).value_or(QString());
}

} // namespace sq
