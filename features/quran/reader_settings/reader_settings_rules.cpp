/*
 * Holds the rules that turn stored reader settings into what the controls show: the segments, the
 * one to select, the labels and the subtitles, and when the theme chips scroll. The free functions
 * do this work on plain values, and the ReaderSettingsRules methods wrap some of them in variants
 * or pass on to the chrome, haptics and palette code. The values, indexes and labels of a control
 * are written separately, so a change to one must be carried to the others.
 */
#include "features/quran/reader_settings/reader_settings_rules.h"

#include "core/numerals/numerals.h"
#include "core/platform/haptics.h"
#include "core/platform/test_mode.h"
#include "core/theme/gallery_palette.h"
#include "features/quran/chrome/reader_chrome_metrics.h"
#include "features/quran_audio/player/listening_labels.h"

#include <QtCore/QVariantMap>

#include <algorithm>
#include <cmath>

namespace sq {

using namespace Qt::Literals::StringLiterals;

const QList<int>& readerRepeatSegments()
{
    // 0 plays each ayah once and -1 repeats without end; the index function and the labels rely on
    // this order.
    static const QList<int> segments{0, 2, 3, 5, 10, -1};
    return segments;
}

int readerRepeatSegmentIndex(int count)
{
    if (count == 0)
        return 0;
    if (count == -1)
        return 5;
    // A count between segments goes up to the next one: 4 selects 5×, at index 3. Above 10 it
    // stays on 10×, at index 4.
    const QList<int> counted{2, 3, 5, 10};
    for (int i = 0; i < counted.size(); ++i) {
        if (counted[i] >= count)
            return 1 + i;
    }
    return 4;
}

QStringList readerRepeatSegmentLabels()
{
    QStringList labels{u"لا"_s};
    for (int n : {2, 3, 5, 10})
        labels.append(formatNumerals(QString::number(n) + u"×"_s));
    labels.append(u"∞"_s);
    return labels;
}

QString readerRepeatSubtitle(int count)
{
    if (count == 0)
        return u"تُتلى كل آية مرة واحدة."_s;
    if (count == -1)
        return u"تتكرر الآية التي تبدأ منها بلا توقف."_s;
    return u"تُتلى كل آية "_s + repeatTimesLabel(count) + u"، ثم التي بعدها."_s;
}

const QList<double>& readerSpeedSegments()
{
    static const QList<double> segments{0.75, 1.0, 1.25, 1.5, 1.75, 2.0};
    return segments;
}

int readerSpeedSegmentIndex(double speed)
{
    const QList<double>& segments = readerSpeedSegments();
    for (int i = 0; i < segments.size(); ++i) {
        if (std::abs(segments[i] - speed) < 0.01)
            return i;
    }
    // A speed that matches no segment, such as 1.1, selects 1.0.
    return 1;
}

QStringList readerSpeedSegmentLabels()
{
    QStringList labels;
    for (double speed : readerSpeedSegments()) {
        // Whole values without a fractional part: "1×", "2×".
        const QString number = speed == std::floor(speed) ? QString::number(int(speed)) : QString::number(speed);
        labels.append(formatNumerals(number + u"×"_s));
    }
    return labels;
}

QString readerSpeedSubtitle(double speed)
{
    if (speed == 1.0)
        return u"سرعة التلاوة الطبيعية."_s;
    if (speed > 1.0)
        return u"تلاوة أسرع."_s;
    return u"تلاوة أبطأ، مناسبة للتعلّم."_s;
}

int themeModeSegmentIndex(const QString& mode)
{
    const QStringList modes{u"light"_s, u"dark"_s, u"system"_s};
    // indexOf gives -1 for an unknown mode, which max lifts to the first segment.
    return std::max(0, int(modes.indexOf(mode)));
}

// Decides whether the chip row should scroll to the selected chip. The first value of the answer
// is the selection to remember as dealt with, the second the offset to jump to. An empty answer
// remembers nothing, so the same selection can be tried again later.
ThemeChipReveal revealThemeChip(int selected, std::optional<int> lastRevealed, bool attached, double maxOffset,
                                double currentOffset)
{
    if (lastRevealed == selected || !attached)
        return {};
    // The first chip, or no chip at -1, needs no scrolling and counts as dealt with.
    if (selected <= 0)
        return {selected, std::nullopt};
    // Not scrollable yet: try again once it is.
    if (!(maxOffset > 0))
        return {};
    // Counts 76 for each chip and stops 24 short: chip 3 gives 204, or 150 if the row scrolls no
    // further than that.
    const double target = std::clamp(selected * 76.0 - 24.0, 0.0, maxOffset);
    // Less than 8 away is near enough, so the row doesn't twitch.
    if (std::abs(currentOffset - target) < 8)
        return {selected, std::nullopt};
    return {selected, target};
}

QVariantList ReaderSettingsRules::repeatSegments()
{
    QVariantList list;
    for (int n : readerRepeatSegments())
        list.append(n);
    return list;
}

QVariantList ReaderSettingsRules::speedSegments()
{
    QVariantList list;
    for (double s : readerSpeedSegments())
        list.append(s);
    return list;
}

QVariantMap ReaderSettingsRules::revealChip(int selected, int lastRevealed, bool attached, double maxOffset,
                                            double currentOffset)
{
    // QML passes a plain int, so anything below -1000 means nothing was revealed yet; -1 can't
    // serve, being a real selection.
    const std::optional<int> last = lastRevealed < -1000 ? std::nullopt : std::optional<int>(lastRevealed);
    const ThemeChipReveal reveal = revealThemeChip(selected, last, attached, maxOffset, currentOffset);
    QVariantMap map;
    if (reveal.remember)
        map.insert(u"remember"_s, *reveal.remember);
    // A missing key tells the caller there is no jump; 0 would be an offset.
    if (reveal.jumpTo)
        map.insert(u"jumpTo"_s, *reveal.jumpTo);
    return map;
}

bool ReaderSettingsRules::compactLandscape(double width, double height)
{
    // 800 × 500 is compact, while 1000 × 700 isn't, as its shorter side reaches 600. A square
    // never is.
    return width > height && std::min(width, height) < 600;
}

double ReaderSettingsRules::sheetSideInset(double width, double height)
{
    ReaderChromeWindow window;
    window.size = QSizeF(width, height);
    return readerSheetPageInsets(window, 0, 0).left();
}

double ReaderSettingsRules::sheetMaxContentWidth(double width, double height)
{
    ReaderChromeWindow window;
    window.size = QSizeF(width, height);
    return readerSheetMaxContentWidth(window);
}

double ReaderSettingsRules::sheetHeightFactor(double width, double height)
{
    ReaderChromeWindow window;
    window.size = QSizeF(width, height);
    return readerSheetHeightFactor(window, 0.84, 0.78, 0.74);
}

QString ReaderSettingsRules::testEnvironment(const QString& name)
{
    // Outside test mode the answer is empty even when the variable is set. The Latin-1 temporary
    // lives until the call ends, so the pointer into it holds.
    return isTestMode() ? qEnvironmentVariable(name.toLatin1().constData()) : QString();
}

void ReaderSettingsRules::selectionClick()
{
    Haptics::selectionClick();
}

void ReaderSettingsRules::useGalleryPalette(bool dark)
{
    publishGalleryPalette(dark);
}

} // namespace sq
