/*
 * Supplies fixed wording for six ayahs and splits an ayah's text into words and closing number.
 * The screen state asks for the fixed wording first, falls back to the loaded verse, and passes
 * whichever it got through the split.
 */
#include "features/library/tafsir_under_ayah_text.h"

#include <QtCore/QRegularExpression>

#include <array>

namespace sq {

std::optional<QString> tafsirUnderOverrideText(int surah, int ayah)
{
    static const std::array<QString, 6> texts{
        QStringLiteral("۞ وَلَقَدْ ءَاتَيْنَا مُوسَى اَ۬لْهُدَىٰ وَأَوْرَثْنَا بَنِے إِسْرَآءِيلَ اَ۬لْكِتَٰبَۖ ٥٣"),
        QStringLiteral("هُدىٗ وَذِكْرَىٰ لِأُوْلِے اِ۬لْأَلْبَٰبِۖ ٥٤"),
        QStringLiteral("فَاصْبِرْ إِنَّ وَعْدَ اَ۬للَّهِ حَقّٞۖ وَاسْتَغْفِرْ لِذَنۢبِكَ وَسَبِّحْ بِحَمْدِ رَبِّكَ بِالْعَشِيِّ وَالْإِبْكَٰرِۖ ٥٥"),
        QStringLiteral("إِنَّ اَ۬لذِينَ يُجَٰدِلُونَ فِے ءَايَٰتِ اِ۬للَّهِ بِغَيْرِ سُلْطَٰنٍ أَتَيٰهُمْ إِن فِے صُدُورِهِمْ إِلَّا كِبْرٞ مَّا هُم بِبَٰلِغِيهِۖ فَاسْتَعِذْ بِاللَّهِۖ إِنَّهُۥ هُوَ اَ۬لسَّمِيعُ اُ۬لْبَصِيرُۖ ٥٦"),
        QStringLiteral("لَخَلْقُ اُ۬لسَّمَٰوَٰتِ وَالْأَرْضِ أَكْبَرُ مِنْ خَلْقِ اِ۬لنَّاسِۖ وَلَٰكِنَّ أَكْثَرَ اَ۬لنَّاسِ لَا يَعْلَمُونَۖ ٥٧"),
        QStringLiteral("وَمَا يَسْتَوِے اِ۬لْأَعْمَىٰ وَالْبَصِيرُ وَالذِينَ ءَامَنُواْ وَعَمِلُواْ اُ۬لصَّٰلِحَٰتِ وَلَا اَ۬لْمُسِےٓءُۖ قَلِيلاٗ مَّا يَتَذَكَّرُونَۖ ٥٨"),
    };
    // The range check also guards the array index below: ayah 53 maps to 0 and ayah 58 to 5.
    if (surah != 40 || ayah < 53 || ayah > 58)
        return std::nullopt;
    return texts[size_t(ayah - 53)];
}

TafsirUnderAyahSpan tafsirUnderAyahSpan(const QString& text)
{
    // The first group is lazy, so it stops before the gap and leaves the whole run of digits to
    // the second: a text ending in ٥٣ yields ٥٣, not ٣. Dots match line breaks, so a text of
    // several lines still splits. Western digits do not count as a number.
    static const QRegularExpression trailingNumber(QStringLiteral("^(.*?)\\s*([٠-٩]+)\\s*$"),
                                                   QRegularExpression::DotMatchesEverythingOption
                                                       | QRegularExpression::UseUnicodePropertiesOption);
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = trailingNumber.match(trimmed);
    if (!match.hasMatch())
        return {trimmed, {}};
    // Whatever gap stood before the number becomes one plain space.
    return {match.captured(1) + QLatin1Char(' '), match.captured(2)};
}

} // namespace sq
