/*
 * Turns one JSON object of the thumun table into a ThumunModel. A surah number left out of the
 * object is looked up from the surah's name: the name and a small alias table go through the same
 * fold, and the folded texts are compared. An absent or partial opening reference becomes an empty
 * optional, while a value of the wrong type throws.
 */
#include "data/quran/thumun_model.h"

#include "core/json/json_value.h"

#include <QtCore/QHash>

namespace sq {

namespace {

// Keeps alif maqsura and the other yeh forms apart, unlike the verse-matching fold.
QString normalizeSurahName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // Vowel marks and the standalone hamza are dropped, so "ءال عمران" and "آل عمران" both
        // fold to "العمران".
        if ((u >= 0x0610 && u <= 0x061A) || (u >= 0x064B && u <= 0x065F) || u == 0x0670 || u == 0x0621)
            continue;
        if (c.isSpace())
            continue;
        switch (u) {
        case 0x0671: case 0x0623: case 0x0625: case 0x0622: out.append(QChar(0x0627)); break;
        case 0x0624: out.append(QChar(0x0648)); break;
        case 0x0626: out.append(QChar(0x064A)); break;
        case 0x0629: out.append(QChar(0x0647)); break;
        default: out.append(c);
        }
    }
    return out.toLower();
}

const QHash<QString, int>& surahNameAliases()
{
    static const QHash<QString, int> aliases = [] {
        QHash<QString, int> map;
        const std::pair<const char16_t*, int> names[] = {
            {u"ءال عمران", 3}, {u"آل عمران", 3}, {u"سبأ", 34}, {u"النبأ", 78}, {u"اليل", 92}, {u"الليل", 92},
        };
        // The keys are stored folded, so a lookup must fold its name too. Spellings that fold
        // alike share one entry.
        for (const auto& [name, number] : names)
            map.insert(normalizeSurahName(QString::fromUtf16(name)), number);
        return map;
    }();
    return aliases;
}

std::optional<int> optionalIntMember(const JsonValue& json, QAnyStringView key)
{
    const JsonValue& value = json[key];
    if (value.isNull())
        return std::nullopt;
    if (const std::optional<int> n = value.toInt())
        return n;
    // Reached only by a value that is present but no integer; absence has already returned none.
    throw JsonFormatError(QStringLiteral("\"%1\": expected an integer, got %2")
                              .arg(key.toString(), JsonValue::typeName(value.type())));
}

} // namespace

std::optional<int> thumunSurahNumberFromName(const QString& name)
{
    const auto& aliases = surahNameAliases();
    const auto it = aliases.constFind(normalizeSurahName(name));
    return it == aliases.cend() ? std::nullopt : std::optional(*it);
}

std::optional<ThumunAyahRef> ThumunAyahRef::fromJson(const JsonValue& json)
{
    if (json.isNull())
        return std::nullopt;
    if (!json.isObject())
        throw JsonFormatError(QStringLiteral("\"openingAyah\": expected an object, got %1").arg(JsonValue::typeName(json.type())));
    const std::optional<int> surah = optionalIntMember(json, u"surah");
    const std::optional<int> ayah = optionalIntMember(json, u"ayah");
    // Half a reference counts as none: a surah without an ayah does not become ayah 0.
    if (!surah || !ayah)
        return std::nullopt;
    return ThumunAyahRef{*surah, *ayah};
}

ThumunModel ThumunModel::fromJson(const JsonValue& json)
{
    json.asObject(u"a thumun");
    ThumunModel t;
    t.id = json.requireInt(u"id");
    t.name = json.requireString(u"name");
    t.surah = json.requireString(u"surah");
    t.surahNumber = optionalIntMember(json, u"surahNumber");
    // The number in the JSON wins over the name. An unknown name leaves the field empty and does
    // not fail the load.
    if (!t.surahNumber)
        t.surahNumber = thumunSurahNumberFromName(t.surah);
    t.page = json.requireInt(u"page");
    t.hizb = json.requireInt(u"hizb");
    t.quarter = json.requireInt(u"quarter");
    t.juz = json.requireInt(u"juz");
    t.naqza = json.requireInt(u"naqza");
    t.openingAyah = ThumunAyahRef::fromJson(json[u"openingAyah"]);
    return t;
}

} // namespace sq
