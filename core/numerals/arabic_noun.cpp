/*
 * Builds the Arabic phrase for a quantity, choosing the noun form from the number. The short
 * overload reads the process-wide digit switch and hands over to the explicit one. A name lookup
 * lets callers that hold only text reach the same nouns.
 */
#include "core/numerals/arabic_noun.h"

#include "core/numerals/numerals.h"

#include <array>
#include <utility>

namespace sq {

QString ArabicNoun::count(qint64 n) const
{
    return count(n, numeralsUseEastern());
}

QString ArabicNoun::count(qint64 n, bool eastern) const
{
    if (n == 1)
        return one.toString();
    if (n == 2)
        return two.toString();
    // The C++ remainder keeps the sign of n, so the second step brings r into 0..99.
    const qint64 r = ((n % 100) + 100) % 100;
    // 103 gives r = 3 and the plural, 6214 gives 14 and the accusative, 101 gives 1 and the plain
    // form.
    const QStringView form = (r >= 3 && r <= 10) ? plural : (r >= 11) ? accusative : plain;
    QString phrase = formatNumerals(QString::number(n), eastern);
    phrase.reserve(phrase.size() + 1 + form.size());
    phrase += u' ';
    phrase += form;
    return phrase;
}

const ArabicNoun* ArabicNoun::byName(QStringView name)
{
    static constexpr std::array<std::pair<QStringView, const ArabicNoun*>, 18> kByName{{
        {u"ayah", &nouns::ayah},
        {u"similarAyah", &nouns::similarAyah},
        {u"surah", &nouns::surah},
        {u"word", &nouns::word},
        {u"place", &nouns::place},
        {u"topic", &nouns::topic},
        {u"pause", &nouns::pause},
        {u"fatwa", &nouns::fatwa},
        {u"benefit", &nouns::benefit},
        {u"rhetoricalBenefit", &nouns::rhetoricalBenefit},
        {u"question", &nouns::question},
        {u"narration", &nouns::narration},
        {u"clip", &nouns::clip},
        {u"savedItem", &nouns::savedItem},
        {u"book", &nouns::book},
        {u"line", &nouns::line},
        {u"notice", &nouns::notice},
        {u"tafsir", &nouns::tafsir},
    }};
    for (const auto& [key, noun] : kByName) {
        // The match is exact and case-sensitive.
        if (key == name)
            return noun;
    }
    return nullptr;
}

} // namespace sq
