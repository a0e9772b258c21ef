#pragma once

// The four forms of a noun a collection counts its sections, topics and headings by, and the
// phrase for a count: nothing for 0, the noun alone for 1 and 2, else the number (through the
// numerals formatter) and the plural after a remainder by 100 of 3 to 10, the accusative
// after any other.

#include <QtCore/QString>
#include <QtCore/QStringView>

namespace sq {

struct ArabicCountWords
{
    QStringView singular;
    QStringView dual;
    QStringView plural;
    QStringView accusative;

    QString count(qint64 n) const;
    QString count(qint64 n, bool eastern) const;
};

namespace count_words {
inline constexpr ArabicCountWords bab{u"باب", u"بابان", u"أبواب", u"بابًا"};
inline constexpr ArabicCountWords mawdu{u"موضوع", u"موضوعان", u"موضوعات", u"موضوعًا"};
inline constexpr ArabicCountWords unsur{u"عنصر", u"عنصران", u"عناصر", u"عنصرًا"};
inline constexpr ArabicCountWords fasl{u"فصل", u"فصلان", u"فصول", u"فصلًا"};
inline constexpr ArabicCountWords mabhath{u"مبحث", u"مبحثان", u"مباحث", u"مبحثًا"};
inline constexpr ArabicCountWords unwan{u"عنوان", u"عنوانان", u"عناوين", u"عنوانًا"};
inline constexpr ArabicCountWords qism{u"قسم", u"قسمان", u"أقسام", u"قسمًا"};
inline constexpr ArabicCountWords surah{u"سورة", u"سورتان", u"سور", u"سورةً"};
} // namespace count_words

} // namespace sq
