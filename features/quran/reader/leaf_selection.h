#pragma once

// The selection of one page leaf: the ayah a press (a right click, or a long press that is
// held) selects on the printed page, its verse, the words of it that are selected, where the
// selection sits, and how a held press dragged across the page becomes a word span or an
// ayah range. Every point goes through one chain: the leaf's point, through the inverse of
// the zoom when the page is zoomed, into the text body, then as fractions of the page image
// (half-open: the image's right and bottom edges are outside).
//
// The leaf hands in its page data and services as Ports, so the rules run without a view.
// Answers that arrive late (after a dismissal, another page, the leaf's end, or a hold that
// became a range) change nothing. UI thread only.

#include "core/kit/toast_queue.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"
#include "data/mushaf_words/mushaf_word_index.h"
#include "data/quran/quran_models.h"
#include "features/quran/reader/page_leaf_geometry.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_data.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QVariant>
#include <QtGui/QMatrix4x4>
#include <QtQml/qqmlregistration.h>

#include <QtCore/QPromise>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class AyahRangeSelection;

class LeafSelection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a leaf's own")
    Q_PROPERTY(bool active READ active NOTIFY changed)
    // Told after `changed`, so a tray opened with it finds the selection's other facts in.
    Q_PROPERTY(bool trayOpen READ trayOpen NOTIFY trayOpenChanged)
    Q_PROPERTY(bool holding READ holding NOTIFY changed)
    Q_PROPERTY(int surah READ surah NOTIFY changed)
    Q_PROPERTY(int ayah READ ayah NOTIFY changed)
    Q_PROPERTY(QString ayahText READ ayahText NOTIFY changed)
    Q_PROPERTY(QVariantList selectedWords READ selectedWordsValue NOTIFY changed)
    Q_PROPERTY(QRectF anchorRect READ anchorRectValue NOTIFY changed)
    // The selected ayah's ink lines, in the leaf's coordinates.
    Q_PROPERTY(QVariantList lineRects READ lineRectsValue NOTIFY changed)
    Q_PROPERTY(bool anchorLow READ anchorLow NOTIFY changed)
    Q_PROPERTY(QVariant selectionPoint READ selectionPointValue NOTIFY changed)
    Q_PROPERTY(QString selectedWordText READ selectedWordText NOTIFY changed)
    Q_PROPERTY(int selectedWordPosition READ selectedWordPositionValue NOTIFY changed)
    // The selected ayah's Hafs numbers, the study content's key.
    Q_PROPERTY(QVariantList tafsirAyahNumbers READ tafsirAyahNumbers NOTIFY changed)
    // Whether the selected words' ink is painted, and its fade key.
    Q_PROPERTY(bool wordInkShown READ wordInkShown NOTIFY changed)
    Q_PROPERTY(QString wordInkKey READ wordInkKey NOTIFY changed)
    Q_PROPERTY(double pagerDrift READ pagerDrift NOTIFY pagerDriftChanged)
    // The swipe's fade of the selection layers: ease-out of |drift| / 0.34, at most 1.
    Q_PROPERTY(double swipeFade READ swipeFade NOTIFY pagerDriftChanged)

public:
    static constexpr double kAnchorSquare = 52;
    static constexpr double kAnchorGrow = 10;
    static constexpr double kAnchorStretch = 1.6;
    static constexpr double kLowFraction = 0.52;
    static constexpr double kZoomedFrom = 1.01;
    static constexpr int kSelectByKeyTries = 4;
    static constexpr double kDriftDismiss = 0.995;
    static constexpr double kDriftSnap = 0.002;

    static QString noRegionsToast() { return QStringLiteral("سيتم تفعيل تحديد الآيات بعد اعتماد خريطة المصحف."); }
    static QString blankPaperToast() { return QStringLiteral("اضغط مطوّلًا على آية لتفتح درجها."); }
    static QString crossSurahRangeToast() { return QStringLiteral("المقطع لا يمتد بين سورتين"); }

    struct Ports
    {
        // The leaf's page data and its last layout.
        std::function<int()> page;
        std::function<const QList<LibyanAyahRegion>&()> regions;
        std::function<QRectF()> imageRect;
        std::function<QSizeF()> size;
        // The zoom's matrix (identity at rest) and the mapping into the text body.
        std::function<QMatrix4x4()> zoom;
        std::function<LeafBodyTransform()> body;
        std::function<double()> frameAmount;
        // The reader controller's side.
        std::function<QFuture<std::optional<LibyanAyahRegion>>(int page, QPointF normalized)> hitTest;
        std::function<QFuture<std::optional<VerseModel>>(int surah, int ayah)> verse;
        std::function<void(const LibyanAyahRegion&)> highlight;
        std::function<void()> clearHighlight;
        std::function<AyahRangeSelection*()> range;
        // The page's word index; null without words.
        std::function<QFuture<MushafWordIndexPtr>()> wordIndex;
        std::function<void(const ToastRequest&)> toast;
        // The screen's selection receiver.
        std::function<void(bool active)> selectionChanged;
        // Runs after the next frame (the leaf's frame scheduler).
        std::function<void(std::function<void()>)> afterFrame;
        // The leaf has been laid out (its size known and its gesture surface placed).
        std::function<bool()> laidOut;
        // A leaf point in window coordinates, when the leaf is in a window.
        std::function<std::optional<QPointF>(QPointF)> toGlobal;
        // Clears the tray's remembered card (a press opens a tray at its first card).
        std::function<void()> clearTrayCard;
        // Fades the hover glow out (the desktop's).
        std::function<void()> clearHover;
        // The full-page frame's medallion under a scene point, while the frame is at least
        // half shown; a press there opens its division card and selects nothing.
        std::function<std::optional<SdqMedallion>(QPointF scene)> medallionAt;
        std::function<void(const SdqMedallion&)> openDivisionCard;
        // The surah whose header band holds a page fraction (none elsewhere); a press there
        // that hits no ayah opens the surah's card.
        std::function<QFuture<std::optional<int>>(int page, QPointF normalized)> surahHeaderAt;
        std::function<void(int surah, int page)> openSurahCard;
        // A leaf hosting the reflowed text's tray draws no page: the words under a point, an
        // ayah's lines and a word's box come from the reflowed text (in leaf coordinates),
        // and an ayah selected by key is first scrolled into view there.
        std::function<bool()> hosted;
        std::function<std::optional<MushafWordKey>(QPointF local)> hostWordAt;
        std::function<QList<QRectF>(int surah, int ayah)> hostAyahLines;
        std::function<std::optional<QRectF>(const MushafWordKey& key)> hostWordRect;
        std::function<QFuture<void>(int surah, int ayah)> hostReveal;
    };

    LeafSelection(Ports ports, QObject* parent = nullptr);

    // State.
    bool active() const { return m_ayah.has_value(); }
    bool trayOpen() const { return m_trayOpen; }
    bool holding() const { return m_holding; }
    bool rangeDrag() const { return m_rangeDrag; }
    const std::optional<LibyanAyahRegion>& selectedAyah() const { return m_ayah; }
    const std::optional<VerseModel>& selectedVerse() const { return m_verse; }
    int surah() const { return m_ayah ? m_ayah->surah : 0; }
    int ayah() const { return m_ayah ? m_ayah->ayah : 0; }
    QString ayahText() const { return m_verse ? m_verse->textAr : QString(); }
    const QList<int>& selectedWords() const { return m_words; }
    QVariantList selectedWordsValue() const;
    const MushafWordIndexPtr& wordIndex() const { return m_index; }
    const QList<QRectF>& selectionLines() const { return m_lines; }
    QVariantList lineRectsValue() const
    {
        QVariantList out;
        for (const QRectF& line : m_lines)
            out.append(line);
        return out;
    }
    const std::optional<QRectF>& anchorRect() const { return m_anchor; }
    QRectF anchorRectValue() const { return m_anchor.value_or(QRectF()); }
    bool anchorLow() const { return m_low; }
    const std::optional<QPointF>& selectionPoint() const { return m_point; }
    QVariant selectionPointValue() const { return m_point ? QVariant(*m_point) : QVariant(); }
    const std::optional<QPointF>& selectionGlobal() const { return m_global; }
    QPointF globalShift() const { return m_globalShift; }
    const std::optional<LibyanAyahRegion>& holdAyah() const { return m_holdAyah; }
    std::optional<int> holdWord() const { return m_holdWord; }
    double pagerDrift() const { return m_drift; }
    double swipeFade() const { return swipeFadeOf(m_drift); }
    static double swipeFadeOf(double progress);
    static constexpr double kSwipeFadeSpan = 0.34;
    // Where a tray card of this size sits: centred on the anchor, under it (over it when the
    // anchor is low), inside the leaf by 8.
    Q_INVOKABLE QPointF trayCardOrigin(QSizeF card) const;

    // The coordinate chain.
    QPointF sceneOf(QPointF local) const;
    std::optional<QPointF> normalizedOf(QPointF scene) const;
    const LibyanAyahRegion* ayahAtLocal(QPointF local) const;
    std::optional<int> wordAtLocal(QPointF local) const;
    std::optional<LibyanAyahRegion> regionFor(int surah, int ayah) const;

    // Presses.
    // A right click, or a long press after startHold: selects the ayah under the point.
    QFuture<void> openAt(QPointF global, QPointF local);
    // Selects an ayah without a press, its tray open; retried after each frame until the
    // leaf is laid out, four tries in all.
    void selectAyahByKey(const LibyanAyahRegion& region, int attempt = 0);
    void startHold(QPointF local);
    void moveHold(QPointF local);
    void endHold();
    // While the tray is open: another word of the selected ayah becomes the selection.
    Q_INVOKABLE bool switchWordAt(QPointF local);
    // Switches the word, else dismisses.
    void tapWordWhileOpen(QPointF local);
    // The second tap of an ayah range: true when it was taken.
    QFuture<bool> handleRangeTap(QPointF local);
    void selectWords(QList<int> words);
    // Arms the controller's ayah range at the region.
    void beginRange(const LibyanAyahRegion& region);
    Q_INVOKABLE void dismiss(bool clearHighlight = true);

    // The pager's fractional page (none when not paging), and whether it runs right to left.
    void notePagerPage(std::optional<double> pagerPage, bool scrolling, bool rightToLeft = true);

    // Facts about the selection.
    QStringList selectedTokens() const;
    std::optional<QRectF> selectedWholeAyah() const;
    std::optional<int> selectedWordPosition() const;
    int selectedWordPositionValue() const { return selectedWordPosition().value_or(0); }
    QVariantList tafsirAyahNumbers() const;
    QString selectedWordText() const;
    std::optional<QPointF> selectedWordCentre() const;
    QList<LibyanAyahRegion> rangeRegionsOnPage() const;
    bool wordInkShown() const;
    QString wordInkKey() const;

    // The words of an ayah's text: split at white space, "۞" dropped, and a last token of
    // digits only (the ayah number) dropped.
    static QStringList tokensOf(const QString& text);
    // The selection's anchor: a 52 × 52 square about the press, or the press's line grown by
    // 10 and stretched to 1.6 its height, cut at the leaf's bounds.
    static QRectF anchorFor(const QList<QRectF>& bodyLines, QPointF scene, QPointF bodyPoint, QSizeF size,
                            const LeafBodyTransform& body, double amount);

    // The leaf moved to another page: the selection goes without a word to anyone.
    void resetForPage();
    bool hosted() const { return m_ports.hosted && m_ports.hosted(); }

signals:
    void changed();
    void trayOpenChanged();
    void pagerDriftChanged();

private:
    // Tells what moved: `changed`, then trayOpenChanged when the tray opened or closed.
    void announce();
    // No ayah under the press: the surah card of a header band there, else the hint.
    void openHeaderOrSay(int page, QPointF normalized, quint64 generation, std::shared_ptr<QPromise<void>> done);
    // Which word of the page's index the press picked.
    using WordPicker = std::function<std::optional<int>(const MushafWordIndex&)>;
    void finishOpen(const LibyanAyahRegion& region, QPointF global, QPointF local, QPointF scene, WordPicker pick,
                    QFuture<MushafWordIndexPtr> words, quint64 generation, std::shared_ptr<QPromise<void>> done);
    // The hosted leaf's press: the reflowed word under it and its ayah.
    QFuture<void> openHostedAt(QPointF global, QPointF local);
    void selectAyahNow(const LibyanAyahRegion& region, int attempt);
    const LibyanAyahRegion* regionPointer(int surah, int ayah) const;
    void applyGeometry(const LibyanAyahRegion& region, QPointF scene);
    QList<QRectF> ayahInkLines(const LibyanAyahRegion& region) const;
    void publish(bool active);
    // Drops the selected ayah and everything about it; answers asked before are stale.
    void clearSelection();
    void setDrift(double drift);
    AyahRangeSelection* range() const { return m_ports.range ? m_ports.range() : nullptr; }
    void toast(const QString& message);

    Ports m_ports;
    // Moves on every dismissal and page change: answers asked before it are stale.
    quint64 m_generation = 0;

    std::optional<LibyanAyahRegion> m_ayah;
    std::optional<VerseModel> m_verse;
    MushafWordIndexPtr m_index;
    QList<int> m_words;
    QList<QRectF> m_lines;
    std::optional<QRectF> m_anchor;
    std::optional<QPointF> m_point;
    std::optional<QPointF> m_global;
    QPointF m_globalShift;
    bool m_low = false;
    bool m_trayOpen = false;
    bool m_trayOpenTold = false;

    bool m_holding = false;
    std::optional<LibyanAyahRegion> m_holdAyah;
    std::optional<int> m_holdWord;
    bool m_rangeDrag = false;

    double m_drift = 0;
    std::optional<double> m_trayPagerPage;
};

} // namespace sq
