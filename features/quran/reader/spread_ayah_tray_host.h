#pragma once

// The ayah tray a leaf hands to the reader screen when the tray must cover more than the
// leaf: over the whole two-page spread, or over the whole window in the continuous scroll.
// One immutable value per publication: the area, where the tray anchors, the ayah's ink lines
// and the press, all in the area's coordinates, the ayah itself, and the actions, which act on
// the publishing leaf's selection through weak references (a host whose leaf has gone does
// nothing, and says nothing). UI thread only.

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace sq {

class LeafAyahActions;
class LeafSelection;

struct SpreadAyahTrayHost
{
    // What a leaf knows of its selection, in its own coordinates.
    struct LeafFacts
    {
        int page = 0;
        int surah = 0;
        int ayah = 0;
        std::optional<QPointF> focus;     // the press, or the first ink line's centre
        std::optional<QRectF> anchor;     // the selection's anchor
        std::optional<QRectF> wholeAyah;  // the ayah's ink lines' box
        QList<QRectF> lines;
        bool anchorLow = false;
        bool bookmarked = false;
        QString label;
        QString text;
        QString surahName;
        double topReserve = 0;
        double bottomReserve = 0;
    };

    static constexpr double kFallbackWidth = 48;
    static constexpr double kFallbackHeight = 80;
    static constexpr double kLowFraction = 0.52;

    int page = 0;
    // Drawn over the window (the continuous scroll), not over a spread.
    bool overWindow = false;
    QSizeF size;
    QRectF anchor;
    std::optional<QRectF> ayahBox;
    QList<QRectF> lines;
    QPointF focus;
    bool low = false;
    bool bookmarked = false;
    int surah = 0;
    int ayah = 0;
    QString label;
    QString text;
    QString surahName;
    QList<int> tafsirAyahs;
    double topReserve = 0;
    double bottomReserve = 0;

    // The publishing leaf, weakly: its actions and its selection.
    QPointer<LeafAyahActions> actions;
    QPointer<LeafSelection> selection;
    // Its word card (the strip's and the word study card's inputs) and its view (the item
    // whose coordinates the selection's word switch takes).
    QPointer<QObject> words;
    QPointer<QObject> view;
    // The screen's step from the tray (surah, step); empty: none.
    std::function<void(int surah, int step)> stepFromTray;

    // Half of a spread: the leaf sits at `origin` in a spread of `spreadSize`. The anchor is
    // not clipped; `low` is the leaf's own.
    static SpreadAyahTrayHost forSpread(const LeafFacts& leaf, QSizeF spreadSize, QPointF origin);
    // In the continuous scroll: the leaf sits at `hostOffset` in a window of `window`. The
    // anchor is clipped to the window (an anchor scrolled away becomes the fallback); `low`
    // compares the focus with 0.52 of the window's height; no reserves.
    static SpreadAyahTrayHost forWindow(const LeafFacts& leaf, QSizeF window, QPointF hostOffset);
    // The 48 × 80 rectangle centred in an area.
    static QRectF fallbackIn(QSizeF area);

    // "spread-tray-<surah>-<ayah>" ("continuous-tray-" over the window): a tray for another
    // ayah is a new tray.
    QString key() const
    {
        return (overWindow ? QStringLiteral("continuous-tray-%1-%2") : QStringLiteral("spread-tray-%1-%2"))
            .arg(surah)
            .arg(ayah);
    }
    // The tray's label: "سورة <name> · آية <ayah>", the number in the digits it is given.
    static QString ayahLabel(const QString& surahName, int ayah)
    {
        return QStringLiteral("سورة ") + surahName + QStringLiteral(" · آية ") + QString::number(ayah);
    }
    // The leaf is still there.
    bool leafAlive() const { return !actions.isNull() && !selection.isNull(); }

    // The actions on the leaf's selection; each does nothing once the leaf has gone.
    void play() const;
    void pauseResume() const;
    void share() const;
    void shareText() const;
    void copy() const;
    void bookmark() const;
    void recite() const;
    void mark() const;
    void quickMark(int colour) const;
    void beginRange() const;
    void close() const;
    void audioDownloads() const;
    // The tray's previous (-1) and next (+1): the screen steps from the tray.
    void stepAyah(int step) const;
};

} // namespace sq
