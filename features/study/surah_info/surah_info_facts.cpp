/*
 * Converts the loosely typed map from QML into typed facts and writes those facts out as one plain
 * text. Missing, null and unreadable values become empty optionals on the way in, so plainText
 * decides what to print by testing the optionals alone.
 */
#include "features/study/surah_info/surah_info_facts.h"

#include "core/numerals/numerals.h"
#include "data/study/study_sample.h"
#include "data/study/study_sites.h"
#include "features/study/surah_info/surah_info_text.h"

#include <QtCore/QStringList>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

std::optional<QString> textOf(const QVariantMap& map, const QString& key)
{
    // An empty string still counts as a value here; surahInfoSections drops blank sections later.
    const QVariant value = map.value(key);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

std::optional<int> intOf(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    bool ok = false;
    // A null value leaves ok false, and so does text that is no number, so both give none while a
    // real 0 is kept.
    const int n = value.isNull() ? 0 : value.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

} // namespace

SurahInfo SurahInfoFacts::infoFromMap(const QVariantMap& map)
{
    SurahInfo info;
    info.revelationType = textOf(map, u"revelationType"_s);
    info.revelationOrder = intOf(map, u"revelationOrder"_s);
    info.introduction = textOf(map, u"introduction"_s);
    info.names = textOf(map, u"names"_s);
    info.purposes = textOf(map, u"purposes"_s);
    info.topics = textOf(map, u"topics"_s);
    info.virtues = textOf(map, u"virtues"_s);
    info.prophetGuidance = textOf(map, u"prophetGuidance"_s);
    return info;
}

SurahInfoFacts SurahInfoFacts::fromMap(const QVariantMap& map)
{
    SurahInfoFacts facts;
    facts.surah = intOf(map, u"surah"_s).value_or(0);
    facts.name = map.value(u"name"_s).toString();
    facts.ayahCount = intOf(map, u"ayahCount"_s);
    const QVariant info = map.value(u"info"_s);
    // Without a record, info stays empty; an empty map instead gives a record whose fields are all
    // none.
    if (info.isValid() && !info.isNull())
        facts.info = infoFromMap(info.toMap());
    return facts;
}

QString SurahInfoFacts::plainText() const
{
    QString text = u"عن سورة "_s + name + u'\n';
    QStringList facts;
    if (info && info->revelationType)
        facts << *info->revelationType;
    if (ayahCount)
        facts << u"آياتها "_s + QString::number(*ayahCount);
    // Added without a condition, so the facts line is never empty. With 7 ayahs, surah 1 and no
    // record, it reads "آياتها 7، ترتيبها في المصحف 1" before the numerals are formatted.
    facts << u"ترتيبها في المصحف "_s + QString::number(surah);
    if (info && info->revelationOrder)
        facts << u"ترتيبها في النزول "_s + QString::number(*info->revelationOrder);
    text += formatNumerals(facts.join(u"، "_s)) + u'\n';
    if (info) {
        // The view model takes its sections from the same function, so copied text and view agree
        // on which appear and in what order.
        for (const SurahInfoSection& section : surahInfoSections(*info))
            text += u'\n' + section.title + u'\n' + section.text + u'\n';
    }
    return text + u'\n' + surahInfoSourceLine();
}

QString surahInfoSourceLine()
{
    return studySourceLine(u"vududuro radedava "_s + QString::fromUtf16(kSurahInfoSourceDomain) + u"، معلومات السور"_s);
}

} // namespace sq
