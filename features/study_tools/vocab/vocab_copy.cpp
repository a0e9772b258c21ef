/*
 * Fits numbers and names into fixed Arabic phrases, with num as the one way to formatNumerals.
 * Only words changes its wording with the count. pageDetail builds on pageSubtitle, so the page
 * reads the same in both, and wardSubtitle joins its label on unchanged.
 */
#include "features/study_tools/vocab/vocab_copy.h"

#include "core/numerals/numerals.h"

namespace sq::VocabCopy {

namespace {

QString num(int n)
{
    return formatNumerals(QString::number(n));
}

} // namespace

QString words(int n)
{
    // Zero and negative counts share one text, so a minus sign is never shown.
    if (n <= 0)
        return QStringLiteral("لا كلمات");
    if (n == 1)
        return QStringLiteral("كلمة واحدة");
    if (n == 2)
        return QStringLiteral("كلمتان");
    // From 3 up the digits precede the noun: 3 to 10 take the plural, 11 and above the singular
    // form.
    return num(n) + (n <= 10 ? QStringLiteral(" كلمات") : QStringLiteral(" كلمة"));
}

QString progress(int i, int n)
{
    return QStringLiteral("الكلمة ") + num(i) + QStringLiteral(" من ") + num(n);
}

QString score(int known, int n)
{
    return QStringLiteral("عرفت ") + num(known) + QStringLiteral(" من ") + num(n);
}

QString review(int n)
{
    return QStringLiteral("راجع ما أخطأت (") + num(n) + u')';
}

QString ayahRef(const QString& surahName, int ayah)
{
    return surahName + u' ' + num(ayah);
}

QString pageSubtitle(int page)
{
    return QStringLiteral("الصفحة ") + num(page);
}

QString pageDetail(const QString& surahName, int page)
{
    const QString pageText = pageSubtitle(page);
    return surahName.isEmpty() ? pageText : surahName + QStringLiteral(" · ") + pageText;
}

QString juzDetail(int juz)
{
    return QStringLiteral("الجزء ") + num(juz);
}

QString wardSubtitle(const QString& label)
{
    return QStringLiteral("وِردك اليوم · ") + label;
}

} // namespace sq::VocabCopy
