#pragma once

// The reflow reader's surface: the printed words re-laid in larger rows in one vertical scroll
// that opens in the surah of the reader's page and grows into the surahs before and after it.
// The scroll is an offset of its own over the arrangement (offset 0 at the split, the rows
// above it at negative offsets), so a whole surah spliced in after its part, a neighbour
// joining above and a relayout never move the text in view. Rows are a pool of painted items
// over the rows in view, replaying their recorded pictures; extents come from the prefix
// sums. Layers, bottom to top: paper, the rows (moved up by `shift`, clipped at `textTop`
// with a 14-pixel fade under it), the veil, the highlight slot (with the recited word's frame).

#include "core/theme/mushaf_palette.h"
#include "features/quran/overlays/recited_ayah.h"
#include "features/quran/overlays/word_frame_glide.h"
#include "features/quran/reflow/reflow_column.h"
#include "features/quran/reflow/reflow_selection.h"
#include "features/quran/reflow/view/reflow_arrangement.h"
#include "features/quran/reflow/view/reflow_recited_word.h"
#include "features/quran/reflow/view/reflow_row_pictures.h"
#include "features/quran/reflow/view/reflow_surah_loads.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

class QPainter;
class QTimer;
class QVariantAnimation;

namespace sq {

class Clock;
class ReflowFrameTicker;
class ReflowHighlightItem;
class ReflowRowItem;
class ReflowFadeItem;
class ReflowVeilItem;

class ReflowReaderView : public QQuickItem, public ReflowColumn
{
    Q_OBJECT
    Q_INTERFACES(sq::ReflowColumn)
    QML_ELEMENT
    Q_PROPERTY(double textTop READ textTop WRITE setTextTop NOTIFY textTopChanged)
    Q_PROPERTY(double zoom READ zoom WRITE setZoom NOTIFY zoomChanged)
    Q_PROPERTY(sq::MushafPalette mushafPalette READ mushafPalette WRITE setMushafPalette NOTIFY mushafPaletteChanged)
    // The reader's current page; pageChanged reports the page the scroll brought into view.
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageInputChanged)
    Q_PROPERTY(double maxTextWidth READ maxTextWidth WRITE setMaxTextWidth NOTIFY layoutInputChanged)
    // The spacer above the first row and the room added below the last.
    Q_PROPERTY(double topInset READ topInset WRITE setTopInset NOTIFY layoutInputChanged)
    Q_PROPERTY(double bottomInset READ bottomInset WRITE setBottomInset NOTIFY layoutInputChanged)
    // Pixels the rows are drawn moved up by (room for the ayah tray).
    Q_PROPERTY(double shift READ shift WRITE setShift NOTIFY shiftChanged)
    // The selection has an ayah: the text is dimmed.
    Q_PROPERTY(bool dimmed READ dimmed WRITE setDimmed NOTIFY dimmedChanged)
    // Double taps are reported (the reader's auto-scroll is available).
    Q_PROPERTY(bool doubleTapEnabled READ doubleTapEnabled WRITE setDoubleTapEnabled NOTIFY doubleTapEnabledChanged)
    Q_PROPERTY(bool interactive READ interactive WRITE setInteractive NOTIFY interactiveChanged)
    // The washes' colour (the app's accent).
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY accentChanged)

    // Read back by the reader and the tests.
    Q_PROPERTY(bool opened READ opened NOTIFY arrangementChanged)
    Q_PROPERTY(int centreSurah READ centreSurah NOTIFY arrangementChanged)
    Q_PROPERTY(int firstSurah READ firstSurah NOTIFY arrangementChanged)
    Q_PROPERTY(int lastSurah READ lastSurah NOTIFY arrangementChanged)
    Q_PROPERTY(double scrollOffset READ scrollOffset NOTIFY scrolled)
    Q_PROPERTY(double minScroll READ minScroll NOTIFY scrolled)
    Q_PROPERTY(double maxScroll READ maxScroll NOTIFY scrolled)
    Q_PROPERTY(double textWidth READ textWidth NOTIFY arrangementChanged)
    Q_PROPERTY(double scale READ scale NOTIFY arrangementChanged)
    Q_PROPERTY(int shownRows READ shownRows NOTIFY scrolled)
    Q_PROPERTY(double veilOpacity READ veilOpacity NOTIFY veilOpacityChanged)

public:
    static constexpr double kPrintedWidth = 3904;
    static constexpr double kRowWidth = 3639.43;
    static constexpr double kFade = 14;
    static constexpr double kVeilAlpha = 0.14;
    static constexpr int kVeilMs = 220;
    static constexpr double kPageProbe = 0.18;
    static constexpr double kRangeAlpha = 0.14;
    static constexpr double kTrayAyahAlpha = 0.10;
    static constexpr double kTrayAyahFadeAlpha = 0.12;
    static constexpr int kAyahFadeMs = 260;
    static constexpr int kWordsFadeMs = 180;
    static constexpr int kRecitedFadeMs = 220;
    // Following the recitation: the recited row's writing line at 18 % of the height, moved
    // to in 420 ms, never by less than 2 px, and not within 4 s of the user's own scroll.
    static constexpr double kFollowAt = 0.18;
    static constexpr int kFollowMs = 420;
    static constexpr double kFollowLeast = 2;
    static constexpr qint64 kFollowHoldMs = 4000;
    // The wash stretches each line to 1.75 times its height; a tap there hides it.
    static constexpr double kWashTapStretch = 1.75;

    explicit ReflowReaderView(QQuickItem* parent = nullptr);
    // Over scripted loads (tests).
    explicit ReflowReaderView(ReflowLoadPorts ports, QQuickItem* parent = nullptr);
    ~ReflowReaderView() override;

    double textTop() const { return m_textTop; }
    void setTextTop(double top);
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    MushafPalette mushafPalette() const { return m_palette; }
    void setMushafPalette(const MushafPalette& palette);
    int page() const { return m_page; }
    void setPage(int page);
    double maxTextWidth() const { return m_maxTextWidth; }
    void setMaxTextWidth(double width);
    double topInset() const { return m_topInset; }
    void setTopInset(double inset);
    double bottomInset() const { return m_bottomInset; }
    void setBottomInset(double inset);
    double shift() const { return m_shift; }
    void setShift(double shift);
    bool dimmed() const { return m_dimmed; }
    void setDimmed(bool dimmed);
    bool doubleTapEnabled() const { return m_doubleTapEnabled; }
    void setDoubleTapEnabled(bool on);
    bool interactive() const { return m_interactive; }
    void setInteractive(bool on);

    bool opened() const { return m_arr.open(); }
    int centreSurah() const { return m_arr.centre(); }
    int firstSurah() const { return m_arr.first(); }
    int lastSurah() const { return m_arr.last(); }
    double scrollOffset() const { return m_scroll; }
    double minScroll() const;
    double maxScroll() const;
    double textWidth() const { return m_textWidth; }
    double scale() const { return m_arr.scale(); }
    int shownRows() const { return int(m_shown.size()); }
    double veilOpacity() const;

    bool advance(double dy) override;

    // What the reader selected; an equal one repaints nothing.
    const ReflowSelection& selection() const { return m_selection; }
    void setSelection(const ReflowSelection& selection) override;
    // A selection in one surah from QML (tests and the test screens): the tray's ayah (0 for
    // none) with words of it, and a range (0 for none).
    Q_INVOKABLE void selectForTesting(int surah, int ayah, const QVariantList& words, int fromAyah, int toAyah);
    // The recited ayah (none: no wash), from the view's ReflowRecitedWord; a new ayah fades in.
    const std::optional<RecitedAyah>& recited() const { return m_recited; }
    void setRecited(const std::optional<RecitedAyah>& recited);
    // The same for QML (tests): the recited ayah's key "surah:ayah", or empty.
    Q_INVOKABLE QString recitedKey() const;
    // The recited word (none: no frame): the frame moves onto it and the text follows it.
    const std::optional<MushafWordKey>& recitedWord() const { return m_recitedWord; }
    void setRecitedWord(const std::optional<MushafWordKey>& word);
    Q_INVOKABLE QString recitedWordKey() const;
    // The same for QML (tests): the frame in scene coordinates before the shift (empty for
    // none), and the shown wash's "surah:ayah" (empty once tapped away).
    Q_INVOKABLE QRectF frameRect() const;
    Q_INVOKABLE QString shownWashKey() const;
    // The recited ayah unless its wash was tapped away.
    std::optional<RecitedAyah> effectiveWash() const;
    // A point of the view on the shown wash's stretched lines; a tap there hides the wash
    // until the recitation moves to another ayah.
    bool onAudioWash(QPointF viewPoint) const;
    void dismissAudioWash();
    // The recitation's listener, made anew over other ports (tests); none without an audio
    // service.
    void listenToRecitation(ReflowRecitedWord::Ports ports);
    ReflowRecitedWord* recitation() const { return m_recitation; }
    // The frame's motion, in the view's x and the scroll's offsets, and whether its ticker runs.
    const WordFrameGlide& glide() const { return m_glide; }
    bool frameTicking() const;
    // Where the following scroll is going (NaN while it is not), and the clock the hold-off
    // after a user scroll is measured on (tests).
    Q_INVOKABLE double followTarget() const;
    void setClock(Clock* clock);
    QColor accent() const { return m_accent; }
    void setAccent(const QColor& accent);
    // The ink of selected words on a dark or a light palette.
    static QColor selectedWordColour(bool dark);
    // The highlight layer in the view's coordinates before the shift.
    void paintHighlights(QPainter& painter) const;
    std::optional<ReflowWordHit> wordAt(QPointF scene) const override;
    std::optional<QRectF> wordRect(const MushafWordKey& key) const override;
    QList<QRectF> ayahLines(int surah, int ayah) const override;
    CoFuture<void> showAyah(int surah, int ayah) override;
    // The visible part of the ayah in scene coordinates (its boxes untrimmed, within the view),
    // or none.
    std::optional<QRectF> ayahRectOnScreen(int surah, int ayah) const;

    // The same for QML: an empty rectangle for none.
    Q_INVOKABLE QRectF wordRectOf(int surah, int ayah, int word) const;
    Q_INVOKABLE QVariantList ayahLinesOf(int surah, int ayah) const;

    // Scrolls by pixels as a drag would (tests and the wheel).
    Q_INVOKABLE void scrollBy(double dy);
    // Where a word's row stands from the view's top (shift included), or NaN when not placed.
    Q_INVOKABLE double rowTopOf(int surah, int ayah, int word) const;
    // The page of the row at a point of the view, 0 over none.
    Q_INVOKABLE int pageAt(double y) const;
    Q_INVOKABLE bool pageInView(int page) const;

    const ReflowArrangement& arrangement() const { return m_arr; }
    const ReflowRowPictures& pictures() const { return m_pictures; }
    ReflowSurahLoads& loads() { return *m_loads; }
    // The rows' painted items in view, top to bottom (tests).
    QList<QQuickItem*> rowItems() const;
    // The fade's item (tests).
    QQuickItem* fadeItem() const;

signals:
    void textTopChanged();
    void zoomChanged();
    void mushafPaletteChanged();
    void pageInputChanged();
    void layoutInputChanged();
    void shiftChanged();
    void dimmedChanged();
    void doubleTapEnabledChanged();
    void interactiveChanged();
    void arrangementChanged();
    void scrolled();
    void veilOpacityChanged();
    void selectionChanged();
    void accentChanged();
    // The page in view changed because the scroll moved.
    void pageChanged(int page);
    // A drag began.
    void userScrolled();
    void doubleTapped();
    // A primary tap nobody here took, at a scene point.
    void tapped(QPointF scenePoint);
    // A secondary press on a word.
    void pressed(int surah, int ayah, int word, int page, QPointF scenePoint);
    // A long press on a word; then its moves and its end.
    void holdStarted(int surah, int ayah, int word, int page, QPointF scenePoint);
    void holdMoved(QPointF scenePoint);
    void holdEnded();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void build();
    void onOpened(const ReflowOpening& opening);
    void onSpliced(int surah);
    void relayoutIfNeeded();
    void setScroll(double offset);
    void jumpTo(const MushafWordKey& key, double d);
    void reportPage();
    void checkGrowth();
    CoFuture<void> grow(bool down);
    void startFling(double velocity);
    void stopFling();
    void placeRows();
    // The entries overlapping offsets [lo, hi) with their top offsets, top to bottom.
    QList<std::pair<ReflowEntry, double>> entriesBetween(double lo, double hi) const;
    QList<std::pair<ReflowEntry, double>> allEntries() const;
    // A box of a row whose top is at offset `top`, in the view's coordinates (before the shift).
    QRectF viewRectOf(const QRectF& rowBox, double top) const;
    double columnLeft() const;
    // The ayah's trimmed line in each of the entries holding it, in view coordinates.
    QList<QRectF> ayahLinesIn(const QList<std::pair<ReflowEntry, double>>& entries, int surah, int ayah) const;
    void buildHighlights();
    void placeHighlights();
    std::optional<QRectF> ayahRectLocal(int surah, int ayah) const;
    std::optional<MushafWordKey> firstWordOf(int surah, int ayah) const;
    void onHoldTimeout();
    void endHold();
    void noteUserScroll();
    void recentre(int surah);
    // A word's box in its row's units, when the entry's row holds it.
    static std::optional<QRectF> wordBoxIn(const ReflowEntry& entry, const MushafWordKey& key);
    friend class ReflowFrameTicker;
    void aimFrame(bool jump = false);
    void frameTick(double elapsedSeconds);
    CoFuture<void> follow(MushafWordKey key);
    void stopFollow();
    bool highlightsWanted() const;
    void repaintHighlights();

    std::unique_ptr<ReflowSurahLoads> m_loads;
    ReflowArrangement m_arr;
    ReflowRowPictures m_pictures;

    double m_textTop = 0;
    double m_zoom = 1.6;
    MushafPalette m_palette;
    int m_page = 0;
    double m_maxTextWidth = 0;
    double m_topInset = 0;
    double m_bottomInset = 0;
    double m_shift = 0;
    bool m_dimmed = false;
    bool m_doubleTapEnabled = true;
    bool m_interactive = true;
    bool m_complete = false;

    // The last layout.
    double m_layoutZoom = 0;
    double m_textWidth = 0;
    double m_margin = 0;

    double m_scroll = 0;
    int m_lastReported = 0;
    QSet<int> m_growing; // the surahs growth is waiting for

    // Input.
    QPointF m_pressAt;
    double m_pressScroll = 0;
    bool m_dragging = false;
    bool m_pressed = false;
    QList<QPair<qint64, double>> m_samples; // time, y
    qint64 m_lastTapTime = -1;
    QPointF m_lastTapAt;
    QVariantAnimation* m_fling = nullptr;
    QTimer* m_holdTimer = nullptr;
    ReflowSelection m_selection;
    QColor m_accent = QColor(0xFF2E7D6B);
    ReflowHighlightItem* m_highlightItem = nullptr;
    QVariantAnimation* m_ayahFadeAnimation = nullptr;
    QVariantAnimation* m_wordsFadeAnimation = nullptr;
    double m_ayahFade = 0;
    double m_wordsFade = 0;
    std::optional<RecitedAyah> m_recited;
    QVariantAnimation* m_recitedFadeAnimation = nullptr;
    double m_recitedFade = 0;
    std::optional<ReflowAyah> m_dismissedWash;
    std::optional<MushafWordKey> m_recitedWord;
    std::optional<MushafWordKey> m_framedWord;
    WordFrameGlide m_glide;
    ReflowFrameTicker* m_frameTicker = nullptr;
    ReflowRecitedWord* m_recitation = nullptr;
    QVariantAnimation* m_followAnimation = nullptr;
    Clock* m_clock = nullptr;
    std::optional<qint64> m_lastUserScrollMs;
    bool m_washPress = false; // the press went down on the shown wash
    QPointF m_pressScene;
    bool m_longPressed = false; // the press outlived the hold interval
    bool m_holding = false;     // ... over a word: its moves and end are the hold's

    QQuickItem* m_content = nullptr;   // clipped at the text top
    QQuickItem* m_highlights = nullptr; // clipped at the text top, moved by the shift
    ReflowFadeItem* m_fade = nullptr;
    ReflowVeilItem* m_veil = nullptr;
    QVariantAnimation* m_veilFade = nullptr;
    QList<ReflowRowItem*> m_pool;
    QHash<quint64, ReflowRowItem*> m_shown;
    CoLifetime m_life;
};

} // namespace sq
