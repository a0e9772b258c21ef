/*
 * Stateless rules for the cards' head row and the first card's line: each takes plain values and
 * returns a layout, a flag or a text. trayHafsNumberLine with two arguments reads the numerals
 * setting and hands it to the overload with three, which builds the line.
 */
#include "features/quran/tray/ayah_tray_card_header.h"

#include "core/ayah_numbering/ayah_numbering.h"
#include "core/numerals/arabic_noun.h"
#include "core/numerals/numerals.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sq {

AyahTrayHeaderLayout ayahTrayHeaderLayout(const AyahTrayHeaderAsk& ask)
{
    AyahTrayHeaderLayout l;
    // A subtitle only beside neither a stepper nor an expand button.
    const bool subtitle = ask.hasSubtitle && !ask.showFontStepper && !ask.hasExpand;
    if (ask.partMode) {
        l.iconAndTitle = false;
        l.shown = subtitle || ask.showFontStepper || ask.hasExpand || ask.hasTrailing;
        // With nothing to draw, the part head is hidden and its padding stays zero.
        if (!l.shown)
            return l;
        l.padding = QMarginsF(16, 0, 6, 0);
        l.trailing = ask.hasTrailing;
        l.flexibleSpace = true;
        l.subtitle = subtitle;
        l.stepper = ask.showFontStepper;
        l.expandHeadButton = ask.hasExpand;
        return l;
    }
    // Only a compact head with a stepper or an expand button gets the tight padding; other full
    // heads keep 10 above and below.
    const bool narrow = ask.compact && (ask.showFontStepper || ask.hasExpand);
    l.padding = narrow ? QMarginsF(16, 2, 6, 2) : QMarginsF(16, 10, 12, 10);
    l.subtitle = subtitle;
    l.stepper = ask.showFontStepper;
    l.stepperGap = ask.showFontStepper && !ask.compact ? 8 : 0;
    l.expandHeadButton = ask.hasExpand && ask.compact;
    l.expandIconButton = ask.hasExpand && !ask.compact;
    l.expandGap = l.expandIconButton ? 6 : 0;
    l.trailing = ask.hasTrailing;
    return l;
}

bool trayFontStepperCanIncrease(double scale)
{
    // The 0.001 absorbs rounding: a scale of 1.4995 already counts as the top end.
    return scale < 1.5 - 0.001;
}

bool trayFontStepperCanDecrease(double scale)
{
    return scale > 0.861;
}

AyahTrayControlAlphas ayahTrayControlAlphas(bool enabled)
{
    return enabled ? AyahTrayControlAlphas{0.1, 1} : AyahTrayControlAlphas{0.05, 0.35};
}

bool ayahTrayCopyShown(const QString& text)
{
    return !text.trimmed().isEmpty();
}

bool ayahTraySubtitleRowShown(const QString& hafsLine, bool hasHiddenLines)
{
    return !hafsLine.isEmpty() || hasHiddenLines;
}

QString trayHafsNumberLine(int surah, int ayah)
{
    return trayHafsNumberLine(surah, ayah, numeralsUseEastern());
}

QString trayHafsNumberLine(int surah, int ayah, bool eastern)
{
    const QList<int> hafs = wordAyahNumbersForQalun(surah, ayah);
    if (hafs.isEmpty())
        return {};
    QString tail;
    if (hafs.size() == 1) {
        const int h = hafs.first();
        // A split Hafs ayah is tested before equal numbers, so Qalun 7 holding part of Hafs 7
        // still gets a line.
        if (qalunAyahNumbersForTafsir(surah, h).size() >= 2)
            tail = u"جزء من الآية "_s + QString::number(h);
        else if (h == ayah)
            return {};
        else
            tail = QString::number(h);
    } else {
        QStringList numbers;
        for (int h : hafs)
            numbers << QString::number(h);
        tail = numbers.join(u" و"_s);
    }
    // Digits are written Western first and converted here in one pass, the ayah's number and the
    // tail alike.
    return formatNumerals(u"الآية "_s + QString::number(ayah) + u" · "_s + tail + u" في مصحف حفص"_s, eastern);
}

AyahTrayHiddenLinesChip ayahTrayHiddenLinesChip(int above, int below)
{
    AyahTrayHiddenLinesChip chip;
    chip.down = below > 0;
    // Lines below win: above 3 and below 2 give a count of 2 pointing down. With none below, a
    // negative above becomes 0 and the chip stays hidden.
    const int count = chip.down ? below : std::max(0, above);
    if (count == 0)
        return chip;
    chip.shown = true;
    chip.phrase = nouns::line.count(count) + QStringLiteral(" من الآية");
    chip.spoken = nouns::line.count(count) + QStringLiteral(" من الآية ") + (chip.down ? QStringLiteral("أسفل") : QStringLiteral("أعلى"))
                  + QStringLiteral(" الصفحة");
    return chip;
}

} // namespace sq
