/*
 * Works out the eight-tile card from its width, titles, text scale and room. The column count
 * comes first because the scale cap depends on it; the capped scale then sets the tile heights,
 * and these are held against the room to choose dense tiles and the label. Word widths come from
 * the caller's TrayTitleWidths, whose cache fills as the layout asks.
 */
#include "features/quran/tray/tray_eight_card_layout.h"

#include "core/theme/app_text_styles.h"

#include <QtGui/QFont>

#include <algorithm>
#include <cmath>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList trayTitleWords(const QString& title)
{
    // Repeated spaces give no empty words, and a blank title gives none at all, so it fits any
    // cell.
    return title.split(u' ', Qt::SkipEmptyParts);
}

} // namespace

TrayTitleWidths::TrayTitleWidths() = default;

TrayTitleWidths::TrayTitleWidths(Measure measure)
    : m_measure(std::move(measure))
    , m_shaped(false)
{
}

double TrayTitleWidths::shapedLabelWidth(const QString& text, double scale)
{
    // At scale 1 the size below is 9.375 points.
    QFont font(u"ThmanyahSans"_s);
    // 12.5 logical pixels at the layout's 96 dots an inch.
    font.setPointSizeF(12.5 * scale * 72.0 / 96.0);
    font.setWeight(QFont::DemiBold);
    return rightToLeftLineWidth(text, font);
}

double TrayTitleWidths::widthOf(const QString& text, double scale)
{
    // Six significant digits of the scale go into the key, so scales that differ beyond them share
    // a width.
    const QString key = QString::number(scale, 'g', 6) + u'|' + text;
    auto it = m_cache.constFind(key);
    if (it != m_cache.constEnd())
        return *it;
    const double measured = m_shaped ? shapedLabelWidth(text, scale) : m_measure(text) * scale;
    // The tiny subtraction keeps floating-point noise from costing a pixel: 36.0000000001 stays 36
    // and returns 38.
    const double width = std::ceil(measured - 1e-9) + 2;
    m_cache.insert(key, width);
    return width;
}

double TrayTitleWidths::widestWord(const QStringList& titles)
{
    double widest = 0;
    for (const QString& title : titles) {
        for (const QString& word : trayTitleWords(title))
            widest = std::max(widest, widthOf(word, 1.0));
    }
    return widest;
}

int trayEightColumnsFor(double width, const QStringList& eightTitles, TrayTitleWidths& widths, double textScale)
{
    if (eightTitles.size() != 8)
        return 4;
    // 3.5 is seven gaps of 0.5 between eight cells.
    const double cell = (width - kTrayEightSideInset - 3.5) / 8;
    for (const QString& title : eightTitles) {
        for (const QString& word : trayTitleWords(title)) {
            if (widths.widthOf(word, textScale) > cell - 6)
                return 4;
        }
    }
    return 8;
}

double trayEightScaleCap(double width, int columns, double widestWord)
{
    // Avoids dividing by zero when there are no words.
    const double e = std::max(1.0, widestWord);
    columns = std::max(1, columns);
    return std::max(1.0, ((width - kTrayEightSideInset - (columns - 1) * 0.5) / columns - 6) / e);
}

TrayEightLayout layOutTrayEightCard(double width, const QStringList& eightTitles, const QStringList& allTitles,
                                    double textScale, const TrayEightRoom& room, TrayTitleWidths& widths)
{
    TrayEightLayout out;
    out.columns = trayEightColumnsFor(width, eightTitles, widths, textScale);
    out.scaleCap = trayEightScaleCap(width, out.columns, widths.widestWord(allTitles));
    // The cap is at least 1, so a requested scale below 1 passes unchanged.
    out.scale = std::min(textScale, out.scaleCap);
    const double lines = out.scale * 12.5 * 1.2 * 2;
    // The floor of 78 takes over below a scale of 0.9, where the text needs less than 27.
    out.regularTile = std::max(78.0, 51 + lines);
    out.denseTile = std::max(66.0, 40 + lines);
    out.room = room.height;
    // Growth counts only while the list is closed, and never below zero if the card is already
    // taller.
    if (!room.listOpen && room.hasWantHeight && room.tallestHeight && !room.selfSizing)
        out.room += std::max(0.0, *room.tallestHeight - room.cardHeight);
    // An unbounded room is never dense and keeps the label.
    const bool finite = std::isfinite(out.room);
    out.dense = finite && out.room < 2 * out.regularTile + kTrayEightLabelRoom;
    out.labelShown = !(out.dense && out.room < 2 * out.denseTile + kTrayEightLabelRoom);
    return out;
}

} // namespace sq
