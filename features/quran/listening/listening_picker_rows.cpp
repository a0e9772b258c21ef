/*
 * Supplies the text side of the pickers: the strings a row can be found by, the filter that runs
 * over them, and the descriptions of a voice. Filtering returns row indexes, so the candidate
 * lists must be in the same order as the rows shown. Both voice descriptions go through one
 * capability test and so agree on what a voice supports.
 */
#include "features/quran/listening/listening_picker_rows.h"

#include "core/numerals/numerals.h"
#include "features/quran/listening/listening_setup_rules.h"

namespace sq {

QStringList surahPickerCandidates(const SurahModel& surah)
{
    const QString number = QString::number(surah.num);
    return {number, formatNumerals(number), surah.nameAr, surah.nameEn};
}

QStringList segmentPickerCandidates(int number, const QString& name, const QString& label)
{
    const QString western = QString::number(number);
    return {western, formatNumerals(western), name, label};
}

QList<int> filterPickerRows(const QString& query, const QList<QStringList>& rows)
{
    QList<int> kept;
    // Folded once here, since the same query is compared with every row.
    const QString folded = pickerSearchText(query);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (matchesFoldedQueryOf(folded, rows.at(i)))
            kept << int(i);
    }
    return kept;
}

namespace {

enum class Capability { wordByWord, surahOnly, ayahByAyah };

// The order matters: a word timing slug wins whatever the audio type. A timestamped voice with
// neither a timing read id nor the tafsir flag still ends up as surah only.
Capability capabilityOf(const Recitation& recitation)
{
    if (recitation.wordTimingSlug)
        return Capability::wordByWord;
    if (recitation.audioType != QuranAudioType::surahWithAyahTimestamps)
        return Capability::surahOnly;
    if (recitation.timingReadId || recitation.isTafsir)
        return Capability::ayahByAyah;
    return Capability::surahOnly;
}

} // namespace

QString reciterRowSuffix(const Recitation& recitation)
{
    switch (capabilityOf(recitation)) {
    case Capability::wordByWord:
        return QStringLiteral(" · يتبع التلاوة كلمة بكلمة");
    case Capability::ayahByAyah:
        return QStringLiteral(" · يدعم التحديد آية بآية");
    case Capability::surahOnly:
        break;
    }
    return QStringLiteral(" · تشغيل السورة فقط");
}

QString reciterPickerSubtitle(const Recitation& recitation, bool isNew)
{
    QStringList parts;
    if (isNew)
        parts << QStringLiteral("جديد");
    if (recitation.isIncomplete()) {
        // With 3 surahs available and Western digits this reads "غير مكتمل (3 من 114)".
        parts << QStringLiteral("غير مكتمل (") + formatNumerals(QString::number(recitation.availableSurahs.size()))
                + QStringLiteral(" من ") + formatNumerals(QStringLiteral("114")) + u')';
    }
    QString capability;
    switch (capabilityOf(recitation)) {
    case Capability::wordByWord:
        capability = QStringLiteral(" · كلمة بكلمة");
        break;
    case Capability::ayahByAyah:
        capability = QStringLiteral(" · آية بآية");
        break;
    case Capability::surahOnly:
        capability = QStringLiteral(" · سورة فقط");
        break;
    }
    // The capability text brings its own separator, so it is appended to the riwayah and not added
    // as another part.
    parts << recitation.riwayah + capability;
    return parts.join(QStringLiteral(" · "));
}

} // namespace sq
