/*
 * Reads a JSON object into ranked, new and hidden ids and answers whether an id still counts as
 * new at a given moment. fromJson fetches its three arrays through optionalArray, so a missing
 * array leaves its list empty and a wrong type throws, while a single unusable item is skipped.
 * End moments go through parseIsoMoment, and entries without a valid one are left out. newIndexOf
 * serves both the parse, where it keeps one entry per id, and isNew.
 */
#include "packages/quran_audio/reciter_ranking.h"

#include "packages/quran_audio/surah_audio_identity.h"

namespace sq {

using namespace Qt::StringLiterals;

namespace {

// The array under the key, or none when absent or null; another type fails the ranking.
const JsonArray* optionalArray(const JsonValue& value, QAnyStringView key)
{
    const JsonValue& member = value[key];
    if (member.isNull())
        return nullptr;
    if (!member.isArray())
        throw JsonFormatError(u"ranking: \""_s + key.toString() + u"\": expected an array, got "_s
                              + JsonValue::typeName(member.type()));
    return member.toArray();
}

} // namespace

QDateTime parseIsoMoment(const QString& text)
{
    QString value = text.trimmed();
    // Index 10 is the character right after a ten-character date, so "2030-01-02 10:00:00" is read
    // as "2030-01-02T10:00:00".
    if (value.size() > 10 && value[10] == u' ')
        value[10] = u'T';
    QDateTime moment = QDateTime::fromString(value, Qt::ISODateWithMs);
    if (!moment.isValid()) {
        const QDate date = QDate::fromString(value, Qt::ISODate);
        if (date.isValid())
            moment = date.startOfDay();
    }
    return moment;
}

std::optional<ReciterRanking> ReciterRanking::fromJson(const JsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    ReciterRanking ranking;
    if (const JsonArray* popular = optionalArray(value, u"popular")) {
        for (const JsonValue& item : *popular) {
            if (item.isString())
                ranking.popular << *item.toString();
        }
    }
    if (const JsonArray* entries = optionalArray(value, u"new")) {
        for (const JsonValue& entry : *entries) {
            const std::optional<QString> id = entry.stringAt(u"id");
            const std::optional<QString> until = jsonTextForm(entry[u"until"]);
            if (!id || !until)
                continue;
            const QDateTime moment = parseIsoMoment(*until);
            if (!moment.isValid())
                continue;
            // A repeated id keeps its first position but takes the later entry's moment.
            const qsizetype at = ranking.newIndexOf(*id);
            if (at >= 0)
                ranking.newUntil[at].second = moment;
            else
                ranking.newUntil.append({*id, moment});
        }
    }
    if (const JsonArray* hidden = optionalArray(value, u"hidden")) {
        for (const JsonValue& item : *hidden) {
            if (item.isString())
                ranking.hidden.insert(*item.toString());
        }
    }
    return ranking;
}

qsizetype ReciterRanking::newIndexOf(const QString& id) const
{
    for (qsizetype i = 0; i < newUntil.size(); ++i) {
        if (newUntil[i].first == id)
            return i;
    }
    return -1;
}

bool ReciterRanking::isNew(const QString& id, const QDateTime& moment) const
{
    const qsizetype at = newIndexOf(id);
    // An id without an entry gives -1 and is not new.
    return at >= 0 && !(moment > newUntil[at].second);
}

} // namespace sq
