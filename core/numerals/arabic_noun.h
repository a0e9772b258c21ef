#pragma once

#include <QtCore/QString>
#include <QtCore/QStringView>

namespace sq {

// The five forms of a counted Arabic noun, and the phrase for a count of it.
struct ArabicNoun
{
    QStringView one;        // exactly one, used alone: "آية واحدة"
    QStringView two;        // the dual, used alone: "آيتان"
    QStringView plural;     // after 3..10: "آيات"
    QStringView accusative; // after 11..99: "آيةً"
    QStringView plain;      // after 0 and after hundreds: "آية"

    // One and two are the noun alone; any other count is its digits (through the numerals
    // formatter) and the form its last two digits call for.
    QString count(qint64 n) const;
    QString count(qint64 n, bool eastern) const;

    // The noun of the table below by its name ("ayah", "surah", ...), or null.
    static const ArabicNoun* byName(QStringView name);
};

namespace nouns {
inline constexpr ArabicNoun ayah{u"آية واحدة", u"آيتان", u"آيات", u"آيةً", u"آية"};
inline constexpr ArabicNoun similarAyah{u"آية متشابهة واحدة", u"آيتان متشابهتان", u"آيات متشابهة", u"آيةً متشابهة", u"آية متشابهة"};
inline constexpr ArabicNoun surah{u"سورة واحدة", u"سورتان", u"سور", u"سورةً", u"سورة"};
inline constexpr ArabicNoun word{u"كلمة واحدة", u"كلمتان", u"كلمات", u"كلمةً", u"كلمة"};
inline constexpr ArabicNoun place{u"موضع واحد", u"موضعان", u"مواضع", u"موضعًا", u"موضع"};
inline constexpr ArabicNoun topic{u"موضوع واحد", u"موضوعان", u"موضوعات", u"موضوعًا", u"موضوع"};
inline constexpr ArabicNoun pause{u"وقفة واحدة", u"وقفتان", u"وقفات", u"وقفةً", u"وقفة"};
inline constexpr ArabicNoun fatwa{u"فتوى واحدة", u"فتويان", u"فتاوى", u"فتوى", u"فتوى"};
inline constexpr ArabicNoun benefit{u"فائدة واحدة", u"فائدتان", u"فوائد", u"فائدةً", u"فائدة"};
inline constexpr ArabicNoun rhetoricalBenefit{u"فائدة بلاغية واحدة", u"فائدتان بلاغيتان", u"فوائد بلاغية", u"فائدةً بلاغية", u"فائدة بلاغية"};
inline constexpr ArabicNoun question{u"سؤال واحد", u"سؤالان", u"أسئلة", u"سؤالًا", u"سؤال"};
inline constexpr ArabicNoun narration{u"رواية واحدة", u"روايتان", u"روايات", u"روايةً", u"رواية"};
inline constexpr ArabicNoun clip{u"مقطع واحد", u"مقطعان", u"مقاطع", u"مقطعًا", u"مقطع"};
inline constexpr ArabicNoun savedItem{u"محفوظ واحد", u"محفوظان", u"محفوظات", u"محفوظًا", u"محفوظ"};
inline constexpr ArabicNoun book{u"كتاب واحد", u"كتابان", u"كتب", u"كتابًا", u"كتاب"};
inline constexpr ArabicNoun line{u"سطر واحد", u"سطران", u"أسطر", u"سطرًا", u"سطر"};
inline constexpr ArabicNoun notice{u"تنبيه واحد", u"تنبيهان", u"تنبيهات", u"تنبيهًا", u"تنبيه"};
inline constexpr ArabicNoun tafsir{u"تفسير واحد", u"تفسيران", u"تفاسير", u"تفسيرًا", u"تفسير"};
} // namespace nouns

} // namespace sq
