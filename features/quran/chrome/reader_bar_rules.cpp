/*
 * Works out the texts and flags that the reader's search stepper, zoom control and auto-scroll row
 * show, from plain values and with no state kept between calls. The free functions hold the rules;
 * the methods of ReaderBarRules wrap them for QML, turning the result structs into maps keyed by
 * their field names. Out-of-range input is brought into range here, so a stale index or an
 * unusable scale still gives a state that can be shown.
 */
#include "features/quran/chrome/reader_bar_rules.h"

#include "core/numerals/numerals.h"
#include "core/platform/haptics.h"

#include <QtGui/QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

QString stepperCounter(int shown, int count)
{
    return QString::number(shown) + QStringLiteral(" / ") + QString::number(count);
}

} // namespace

// The two code points open and close a left-to-right isolate; left unclosed, it would run on over
// the bracket that the tooltips add after the key.
QString readerZoomShortcut(QChar key)
{
    // "Ctrl-", "Ctrl=", "Ctrl0" as the tour writes them, kept left to right inside the
    // Arabic tooltip.
    return QChar(0x2066) + QStringLiteral("Ctrl") + key + QChar(0x2069);
}

QString readerZoomInTooltip()
{
    return QStringLiteral("تكبير (") + readerZoomShortcut(u'=') + u')';
}

QString readerZoomOutTooltip()
{
    return QStringLiteral("تصغير (") + readerZoomShortcut(u'-') + u')';
}

SearchStepperState searchStepperState(int count, int index)
{
    SearchStepperState state;
    if (count <= 0)
        return state;
    // The early return above keeps the upper bound from falling below the lower one, which
    // std::clamp does not allow. With 5 hits an index of 9 becomes 4 and reads "5 / 5", and -1
    // reads "1 / 5".
    const int current = std::clamp(index, 0, count - 1);
    state.visible = true;
    state.counter = stepperCounter(current + 1, count);
    // No position has more digits than the count itself, so a box sized for "12 / 12" need not
    // change as the reader steps from 1 to 12.
    state.widestCounter = stepperCounter(count, count);
    state.accessibleName = QStringLiteral("النتيجة ") + QString::number(current + 1) + QStringLiteral(" من ")
                           + QString::number(count);
    state.canStepBack = current > 0;
    state.canStepForward = current < count - 1;
    return state;
}

double searchStepperCounterWidth(const QString& widestCounter, const QFont& font, double textScale)
{
    // The scale applies to the text alone, and the 8 is added after rounding: an advance of 40.2
    // at scale 1.5 gives 60.3, then 61, then 69.
    return std::ceil(QFontMetricsF(font).horizontalAdvance(widestCounter) * textScale) + 8;
}

ReaderZoomState readerZoomState(double scale, bool eastern)
{
    // Must come before the rounding below, since std::lround has no defined result for NaN or
    // infinity. Such a scale shows as 100 and not zoomed.
    if (!std::isfinite(scale) || scale <= 0)
        scale = 1.0;
    ReaderZoomState state;
    // Judged on the raw scale, not the rounded percentage: 1.008 and 1.012 both show 101, but only
    // the second counts as zoomed.
    state.zoomed = scale > kReaderZoomedAbove;
    // std::round rounds halves away from zero.
    const long percent = std::lround(scale * 100.0);
    state.percent = formatNumerals(QString::number(percent), eastern) + QStringLiteral("٪");
    state.resetTooltip = state.zoomed ? QStringLiteral("الحجم الأصلي (") + readerZoomShortcut(u'0') + u')'
                                      : QStringLiteral("الحجم الأصلي");
    return state;
}

QString readerAutoScrollLabel(bool running)
{
    return running ? QStringLiteral("جاري التمرير") : QStringLiteral("تمرير تلقائي");
}

QString readerAutoScrollAccessibleName(bool running)
{
    return running ? QStringLiteral("إيقاف التمرير التلقائي") : QStringLiteral("تشغيل التمرير التلقائي");
}

QVariantMap ReaderBarRules::stepper(const QVariant& cursor)
{
    const QVariantMap map = cursor.toMap();
    // A null cursor gives an empty map and so the hidden default state; a map without hits ends
    // the same way through a count of 0.
    const SearchStepperState state
        = map.isEmpty() ? SearchStepperState{} : searchStepperState(int(map.value(QStringLiteral("hits")).toList().size()),
                                                                    map.value(QStringLiteral("index")).toInt());
    return {
        {QStringLiteral("visible"), state.visible},
        {QStringLiteral("counter"), state.counter},
        {QStringLiteral("widestCounter"), state.widestCounter},
        {QStringLiteral("accessibleName"), state.accessibleName},
        {QStringLiteral("canStepBack"), state.canStepBack},
        {QStringLiteral("canStepForward"), state.canStepForward},
    };
}

double ReaderBarRules::counterWidth(const QString& widestCounter, const QFont& font)
{
    return searchStepperCounterWidth(widestCounter, font);
}

QVariantMap ReaderBarRules::zoom(double scale, bool eastern)
{
    const ReaderZoomState state = readerZoomState(scale, eastern);
    return {
        {QStringLiteral("zoomed"), state.zoomed},
        {QStringLiteral("percent"), state.percent},
        {QStringLiteral("resetTooltip"), state.resetTooltip},
        {QStringLiteral("zoomInTooltip"), readerZoomInTooltip()},
        {QStringLiteral("zoomOutTooltip"), readerZoomOutTooltip()},
    };
}

void ReaderBarRules::lightImpact()
{
    Haptics::lightImpact();
}

QString ReaderBarRules::shownLevel(int level, bool eastern)
{
    // Clamped before the 1 is added, so the number shown is that of a level in range.
    return formatNumerals(QString::number(readerAutoScrollClampLevel(level) + 1), eastern);
}

} // namespace sq
