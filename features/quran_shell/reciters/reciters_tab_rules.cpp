/*
 * Turns layout, recitation and queue values into the sizes and texts the reciters tab shows,
 * keeping no state of its own. The grid geometry asks isCompactReciterCell which text block
 * applies, and the short form of a subtitle asks shortRiwayah for its riwayah. An empty optional
 * means there is nothing to show. ReciterTabRules repacks the lift shadow as a list of maps that
 * QML can read.
 */
#include "features/quran_shell/reciters/reciters_tab_rules.h"

#include "core/numerals/numerals.h"
#include "core/platform/haptics.h"

#include <QtGui/QColor>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace sq {

ReciterSlotGeometry reciterGridGeometry(ReciterLayout layout, double width, double textScale)
{
    ReciterSlotGeometry g;
    g.width = width;
    const double s = textScale;
    if (layout == ReciterLayout::list || layout == ReciterLayout::names) {
        g.columns = 1;
        g.cellWidth = width;
        // A list row never goes below 56 + 24 = 80, and its text outgrows that floor once the
        // scale passes about 1.27. A names row has no floor: 64 at scale 1.
        g.cellHeight = layout == ReciterLayout::list ? std::max(44 * s, 56.0) + 24 : 44 * s + 20;
        g.crossSpacing = 0;
        g.mainSpacing = layout == ReciterLayout::list ? 10 : 8;
        return g;
    }
    const int base = width >= 760 ? 4 : width >= 500 ? 3 : 2;
    // Outside twoColumns the base count of 2, 3 or 4 becomes 3, 5 or 6.
    g.columns = layout == ReciterLayout::twoColumns ? base : (base == 2 ? 3 : base + 2);
    g.crossSpacing = g.columns >= 3 && width < 500 ? 10 : 14;
    // There is one gap fewer than columns, so cells and gaps fill the width exactly. Three columns
    // in 390 use gaps of 10 and cells of about 123.3, which are compact; two columns use a gap of
    // 14 and cells of 188, which are not.
    g.cellWidth = (width - (g.columns - 1) * g.crossSpacing) / g.columns;
    const double textBlock = isCompactReciterCell(g.cellWidth) ? 46 * s + 11 : 56 * s + 12;
    g.cellHeight = g.cellWidth + textBlock;
    g.mainSpacing = g.crossSpacing + 4;
    return g;
}

bool isCompactReciterCell(double cellWidth)
{
    return cellWidth < kCompactCellWidth;
}

QString shortRiwayah(const QString& riwayah)
{
    const QString trimmed = riwayah.trimmed();
    if (!trimmed.startsWith(u"قالون"_s))
        return trimmed;
    // The separator is three characters long, hence dash + 3 below.
    const qsizetype dash = trimmed.indexOf(u" - "_s);
    return dash < 0 ? QString() : trimmed.mid(dash + 3).trimmed();
}

QString reciterSubtitle(const Recitation& r, bool compact, bool shortForm)
{
    // Incompleteness is tested first, so the surah count replaces the tag and riwayah in every
    // form.
    if (r.isIncomplete())
        return formatNumerals(QString::number(r.availableSurahs.size())) + u" من "_s + formatNumerals(u"114"_s)
             + u" سورة"_s;
    QString tag;
    // Word timing wins over ayah timing when a voice has both.
    if (r.wordTimingSlug && !r.wordTimingSlug->isEmpty())
        tag = u"كلمة بكلمة"_s;
    else if (r.audioType == QuranAudioType::surahWithAyahTimestamps && (r.timingReadId.has_value() || r.isTafsir))
        tag = u"آية بآية"_s;
    if (tag.isEmpty())
        return r.riwayah;
    if (compact)
        return tag;
    if (shortForm) {
        const QString riwayah = shortRiwayah(r.riwayah);
        return riwayah.isEmpty() ? tag : riwayah + u" · "_s + tag;
    }
    // A voice without a riwayah shows its tag alone rather than a leading separator.
    return r.riwayah.trimmed().isEmpty() ? tag : r.riwayah + u" · "_s + tag;
}

std::optional<LiftShadow> liftShadow(std::optional<double> lift)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative lifts.
    if (!lift || !(*lift > 0))
        return std::nullopt;
    // Everything grows linearly with the lift: 0.5 gives alpha 0.14, offset 6 and blur 12.
    return LiftShadow{0.28 * *lift, 12 * *lift, 24 * *lift};
}

std::optional<QString> playingReciterOf(const QuranQueueSnapshot& snapshot)
{
    if (snapshot.status == QuranPlaybackStatus::idle || !snapshot.surahNumber)
        return std::nullopt;
    return snapshot.voiceId;
}

QString reciterCollectionSubtitle(int count, bool offline)
{
    return formatNumerals(QString::number(count)) + (offline ? u" قارئاً · القائمة المحفوظة"_s : u" قارئاً"_s);
}

QString selectedReciterProgressLine(int valid, int total, int inProgress)
{
    const QString head = u"محملة "_s + formatNumerals(QString::number(valid)) + u" من "_s
                       + formatNumerals(QString::number(total));
    if (inProgress <= 0)
        return head + u" سورة"_s;
    return head + u" · قيد التنزيل "_s + formatNumerals(QString::number(inProgress));
}

QVariantList ReciterTabRules::liftShadowLayers(double lift)
{
    const std::optional<LiftShadow> shadow = liftShadow(lift < 0 ? std::nullopt : std::optional<double>(lift));
    if (!shadow)
        return {};
    return {QVariantMap{{u"color"_s, QColor::fromRgbF(0, 0, 0, float(shadow->alpha))},
                        {u"blur"_s, shadow->blur},
                        {u"dx"_s, 0.0},
                        {u"dy"_s, shadow->offsetY}}};
}

void ReciterTabRules::selectionClick()
{
    Haptics::selectionClick();
}

} // namespace sq
