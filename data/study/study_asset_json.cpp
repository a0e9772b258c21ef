/*
 * Reads typed values out of parsed JSON rows and tables, and turns ayah keys into number pairs and
 * back. Whatever has the wrong type, position or form ends in a StudyFormatError whose message
 * names the place by the caller's label or quotes the key, so callers get a valid value or an
 * exception, never a default.
 */
#include "data/study/study_asset_json.h"

namespace sq {

using namespace Qt::StringLiterals;

namespace {

// Being noreturn, it lets callers dereference their optional or pointer right after the check.
[[noreturn]] void fail(const QString& message)
{
    throw StudyFormatError(message);
}

QString wrongType(const char* what, const JsonValue& value, const char* wanted)
{
    return QString::fromLatin1(what) + u": expected "_s + QString::fromLatin1(wanted) + u", got "_s
        + JsonValue::typeName(value.type());
}

// The reference points into `row`, so it is valid only as long as the row is.
const JsonValue& positionOf(const JsonArray& row, qsizetype index, const char* what)
{
    if (index < 0 || index >= row.size())
        fail(QString::fromLatin1(what) + u": the row has no position "_s + QString::number(index));
    return row.at(index);
}

// Non-empty ASCII digits that fit an int.
std::optional<int> decimal(QStringView text)
{
    // Nine digits reach at most 999999999, so the sum below cannot overflow an int; a ten-digit
    // number is refused even if it would fit.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        // Compared with the ASCII range because QChar::isDigit would also accept the digits of
        // other scripts.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

const JsonArray& studyArray(const JsonValue& value, const char* what)
{
    const JsonArray* array = value.toArray();
    if (!array)
        fail(wrongType(what, value, "a list"));
    return *array;
}

int studyIntAt(const JsonArray& row, qsizetype index, const char* what)
{
    const JsonValue& value = positionOf(row, index, what);
    const std::optional<int> number = value.toInt();
    if (!number)
        fail(wrongType(what, value, "an integer"));
    return *number;
}

QString studyTextAt(const JsonArray& row, qsizetype index, const char* what)
{
    const JsonValue& value = positionOf(row, index, what);
    const std::optional<QString> text = value.toString();
    if (!text)
        fail(wrongType(what, value, "a text"));
    return *text;
}

const JsonArray& studyArrayAt(const JsonArray& row, qsizetype index, const char* what)
{
    return studyArray(positionOf(row, index, what), what);
}

QString studyTableText(const JsonArray& table, qint64 index, const char* table_name)
{
    // The index is itself data from the asset, so it is checked here: a table of 3 entries takes 0
    // to 2.
    if (index < 0 || index >= table.size())
        fail(u"index "_s + QString::number(index) + u" outside \""_s + QString::fromLatin1(table_name) + u"\" ("_s
             + QString::number(table.size()) + u" entries)"_s);
    const std::optional<QString> text = table.at(index).toString();
    if (!text)
        fail(wrongType(table_name, table.at(index), "a text"));
    return *text;
}

std::pair<int, int> studyAyahKey(QStringView key)
{
    // Splits at the first colon: "2:255" gives {2, 255}. "2:", ":5" and "2:255:1" fail, as each
    // leaves a part that is not all digits. Only the form is checked, so "0:0" passes.
    const qsizetype colon = key.indexOf(u':');
    const std::optional<int> surah = colon < 0 ? std::nullopt : decimal(key.left(colon));
    const std::optional<int> ayah = colon < 0 ? std::nullopt : decimal(key.mid(colon + 1));
    if (!surah || !ayah)
        fail(u"not an ayah key: \""_s + key.toString() + u'"');
    return {*surah, *ayah};
}

QString studyKeyOf(int surah, int ayah)
{
    // The inverse of studyAyahKey for keys without leading zeros: "02:5" is read as {2, 5} and
    // written back as "2:5".
    return QString::number(surah) + u':' + QString::number(ayah);
}

} // namespace sq
