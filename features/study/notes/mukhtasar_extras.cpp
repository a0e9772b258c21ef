/*
 * Decides what the extras under a short tafsir contain and words their lines. The free functions
 * work on typed notes; the QML singleton converts the panel's maps with noteOf() and passes them
 * on, so both ways in share the same rules.
 */
#include "features/study/notes/mukhtasar_extras.h"

#include "core/numerals/numerals.h"
#include "data/study/study_sample.h"

namespace sq {

using namespace Qt::StringLiterals;

namespace {

AyahRangeNote noteOf(const QVariantMap& map)
{
    // A missing key gives ayah 0 or an empty text list rather than an error.
    return AyahRangeNote{map.value(u"fromAyah"_s).toInt(), map.value(u"toAyah"_s).toInt(),
                         map.value(u"texts"_s).toStringList()};
}

} // namespace

QStringList mukhtasarBenefits(const QList<AyahRangeNote>& benefits)
{
    QStringList texts;
    for (const AyahRangeNote& note : benefits)
        texts << note.texts;
    return texts;
}

QString mukhtasarPassageLine(const AyahRangeNote& passage)
{
    if (passage.fromAyah == passage.toAyah)
        return formatNumerals(u"المقطع الموضوعي: الآية %1"_s.arg(passage.fromAyah));
    // The numbers go in as plain digits and formatNumerals() then runs over the whole line; a
    // passage from 5 to 5 takes the singular wording above.
    return formatNumerals(u"المقطع الموضوعي: الآيات %1\u2025%2"_s.arg(passage.fromAyah).arg(passage.toAyah));
}

bool mukhtasarExtrasEmpty(const std::optional<QString>& aims, const QList<AyahRangeNote>& benefits,
                          const std::optional<AyahRangeNote>& passage)
{
    // Counts texts rather than notes, so benefit notes with empty text lists add nothing, and an
    // empty aims string is the same as none. A passage alone is enough to show the extras.
    return (!aims || aims->isEmpty()) && mukhtasarBenefits(benefits).isEmpty() && !passage;
}

MukhtasarExtrasRules* MukhtasarExtrasRules::create(QQmlEngine*, QJSEngine*)
{
    // The constructor is private, so the QML engine obtains the singleton here and takes ownership
    // of it.
    return new MukhtasarExtrasRules();
}

QStringList MukhtasarExtrasRules::benefits(const QVariantList& notes) const
{
    QList<AyahRangeNote> list;
    for (const QVariant& v : notes)
        list << noteOf(v.toMap());
    return mukhtasarBenefits(list);
}

QString MukhtasarExtrasRules::passageLine(const QVariant& passage) const
{
    // An empty map also counts as no passage; converted, it would yield a line about ayah 0.
    if (!passage.isValid() || passage.isNull() || passage.toMap().isEmpty())
        return {};
    return mukhtasarPassageLine(noteOf(passage.toMap()));
}

QString MukhtasarExtrasRules::sourceLine() const
{
    return studySourceLine(u"مركز تفسير للدراسات القرآنية"_s);
}

} // namespace sq
