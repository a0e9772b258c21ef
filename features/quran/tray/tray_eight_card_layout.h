#pragma once

// The eight-tools card's layout rules: how many columns the eight tiles take (8 in one line
// when every title word fits its cell, else 4), the text-scale cap that keeps a title word
// from breaking inside a tile, the expected tile heights, the dense rule and whether the
// "دراسة الآية" label still fits. Widths are the tiles' label style shaped in one line
// (QTextLayout), cached per text and scale; a test hands in its own measure.

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

namespace sq {

// The tiles' title widths: measured in one line of the label style ("ThmanyahSans", 12.5,
// weight 600) at a text scale, rounded up, plus 2.
class TrayTitleWidths
{
public:
    // The unrounded width of a text at scale 1.
    using Measure = std::function<double(const QString&)>;
    // The shaped width of the label style.
    TrayTitleWidths();
    explicit TrayTitleWidths(Measure measure);

    double widthOf(const QString& text, double scale = 1.0);
    // The widest single word among the titles, at scale 1.
    double widestWord(const QStringList& titles);
    int cached() const { return int(m_cache.size()); }

    static double shapedLabelWidth(const QString& text, double scale);

private:
    Measure m_measure;
    bool m_shaped = true;
    QHash<QString, double> m_cache; // keyed by the scale and the text
};

inline constexpr double kTrayEightSideInset = 24;
inline constexpr double kTrayEightLabelRoom = 74;

// 8 when there are exactly eight titles and each of their words is no wider than the
// eight-column cell less 6; else 4.
int trayEightColumnsFor(double width, const QStringList& eightTitles, TrayTitleWidths& widths, double textScale);
// max(1, ((w − 24 − (columns − 1) × 0.5) / columns − 6) / widest word).
double trayEightScaleCap(double width, int columns, double widestWord);

struct TrayEightRoom
{
    double height = 0;          // the card's height for the list
    bool listOpen = false;      // the rest of the tools are shown
    bool hasWantHeight = false; // the host sizes the tray to a wish
    std::optional<double> tallestHeight;
    double cardHeight = 0;
    bool selfSizing = false;
};

struct TrayEightLayout
{
    int columns = 4;
    double scaleCap = 1;
    double scale = 1;       // the tiles' text scale
    double regularTile = 78;
    double denseTile = 66;
    double room = 0;
    bool dense = false;
    bool labelShown = true;
};

TrayEightLayout layOutTrayEightCard(double width, const QStringList& eightTitles, const QStringList& allTitles,
                                    double textScale, const TrayEightRoom& room, TrayTitleWidths& widths);

} // namespace sq
