#pragma once

#include "core/async/clock.h"
#include "features/quran/chrome/ticker/page_ticker_marks.h"
#include "features/quran/chrome/ticker/ticker_motion.h"
#include "features/quran/controller/page_cues.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <functional>
#include <optional>
#include <vector>

namespace sq {

class FrameScheduler;

// The page ticker's state machine: the ruler position in pages, the panel's opening, drags,
// flings and their settle, ruler taps, landings with their jump, following the reader's pager
// and the division cue. Every animation is evaluated in closed form at the clock's time on
// the frames of a FrameScheduler, and every timer is the clock's, so a ManualClock (with a
// scheduler over it) drives the whole of it.
//
// The reader owns the preview page, the preview page's header, the cue, the pager position,
// the marks and the ticker-open flag: it binds page, surahName, pagerPosition, cue, marks and
// pageChrome in, and previewPage and tickerOpen out. Jumps leave as jumpRequested(page).
// States: closed, open idle, dragging, settling, landing pending, cue playing.
class MushafPageTickerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // In.
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(QString surahName READ surahName WRITE setSurahName NOTIFY surahNameChanged)
    Q_PROPERTY(QVariant pagerPosition READ pagerPositionValue WRITE setPagerPositionValue NOTIFY pagerPositionChanged)
    Q_PROPERTY(QVariant cue READ cueValue WRITE setCueValue NOTIFY cueChanged)
    Q_PROPERTY(QVariant marks READ marksValue WRITE setMarksValue NOTIFY marksChanged)
    Q_PROPERTY(QVariant pageChrome READ pageChrome WRITE setPageChrome NOTIFY pageChromeChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool headless READ headless WRITE setHeadless NOTIFY changed)
    Q_PROPERTY(double scale READ scale WRITE setScale NOTIFY changed)
    // What is measured: the capsule box, the ticker's own box and the overlay they are mapped
    // into; the lane is the nearest TickerLaneScope above the capsule.
    Q_PROPERTY(QQuickItem* capsuleItem READ capsuleItem WRITE setCapsuleItem NOTIFY changed)
    Q_PROPERTY(QQuickItem* tickerItem READ tickerItem WRITE setTickerItem NOTIFY changed)
    Q_PROPERTY(QQuickItem* overlayItem READ overlayItem WRITE setOverlayItem NOTIFY changed)

    // Out, owned by the reader.
    Q_PROPERTY(QVariant previewPage READ previewPageValue NOTIFY previewPageChanged)
    Q_PROPERTY(bool tickerOpen READ tickerOpen NOTIFY tickerOpenChanged)

    // For the views.
    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    Q_PROPERTY(double openValue READ openValue NOTIFY openChanged)
    Q_PROPERTY(double contentFade READ contentFade NOTIFY openChanged)
    Q_PROPERTY(int state READ stateValue NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
    Q_PROPERTY(bool dragging READ dragging NOTIFY changed)
    Q_PROPERTY(bool settling READ settling NOTIFY changed)
    Q_PROPERTY(bool overlayShown READ overlayShown NOTIFY changed)
    Q_PROPERTY(bool panelShown READ panelShown NOTIFY openChanged)
    Q_PROPERTY(QRectF capsuleRect READ capsuleRect NOTIFY rectsChanged)
    Q_PROPERTY(QRectF laneRect READ laneRect NOTIFY rectsChanged)
    Q_PROPERTY(bool rectsKnown READ rectsKnown NOTIFY rectsChanged)
    Q_PROPERTY(QRectF panelRect READ panelRect NOTIFY panelRectChanged)
    Q_PROPERTY(bool cuePlaying READ cuePlaying NOTIFY changed)
    Q_PROPERTY(QVariant cueShown READ cueShown NOTIFY cueFrameChanged)
    Q_PROPERTY(double cueOpacity READ cueOpacity NOTIFY cueFrameChanged)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY surahNameChanged)
    Q_PROPERTY(QString accessibleValue READ accessibleValue NOTIFY pageChanged)

public:
    enum State { Closed, OpenIdle, Dragging, Settling, LandingPending, CuePlaying };
    Q_ENUM(State)

    static constexpr double kSpacing = 14;         // px per page, × scale
    static constexpr double kDeadZone = 18;        // px
    static constexpr double kRubberReach = 0.9;    // pages past either end at most
    static constexpr double kProjection = 0.12;    // s of velocity a release projects
    static constexpr double kSettleTau = 0.085;    // s
    static constexpr double kSettleTauMin = 0.05;
    static constexpr double kSettleTauMax = 0.22;
    static constexpr qint64 kLandingMs = 900;
    static constexpr qint64 kTouchCloseMs = 2600;
    static constexpr qint64 kLandedCloseMs = 900;
    static constexpr qint64 kPagerEaseMs = 90;
    static constexpr qint64 kCueLeadMs = 150;
    static constexpr qint64 kCueEventMs = 2600;
    static constexpr qint64 kCueTailMs = 350;
    static constexpr qint64 kCueFadeMs = 250;

    struct Ports
    {
        Clock* clock = nullptr;            // null: the system clock
        FrameScheduler* frames = nullptr;  // null: the application's scheduler
        // null: ReducedMotion::enabled()
        std::function<bool()> reducedMotion;
        // null: the item-based measure (capsuleItem, tickerItem, overlayItem).
        std::function<std::optional<TickerLane>(QRectF* capsule)> measure;
    };

    explicit MushafPageTickerModel(QObject* parent = nullptr);
    MushafPageTickerModel(Ports ports, QObject* parent = nullptr);
    ~MushafPageTickerModel() override;

    static qint64 cueLengthMs(int events) { return kCueLeadMs + kCueEventMs * events + kCueTailMs + kCueFadeMs; }
    // The event shown e ms into a cue of n events, or −1.
    static int cueEventAt(qint64 elapsedMs, int events);
    static double cueOpacityAt(qint64 elapsedMs, qint64 lengthMs);
    static double rubber(double x, int pageCount = kTickerPageCount);
    // Halves round upward.
    static int roundPage(double x, int pageCount = kTickerPageCount);

    int page() const { return m_page; }
    void setPage(int page);
    QString surahName() const { return m_surahName; }
    void setSurahName(const QString& name);
    std::optional<double> pagerPosition() const { return m_pager; }
    void setPagerPosition(std::optional<double> position);
    QVariant pagerPositionValue() const;
    void setPagerPositionValue(const QVariant& value);
    const std::optional<PageCue>& cue() const { return m_cue; }
    void setCue(std::optional<PageCue> cue);
    QVariant cueValue() const;
    // A PageCue map from QML: {page, surahName, events: [{kind: "sajda"|"division", label}]}.
    void setCueValue(const QVariant& value);
    const PageTickerMarks& marks() const { return m_marks; }
    void setMarks(const PageTickerMarks& marks);
    QVariant marksValue() const { return m_marks.toVariant(); }
    void setMarksValue(const QVariant& value) { setMarks(PageTickerMarks::fromVariant(value)); }
    QVariant pageChrome() const { return m_pageChrome; }
    void setPageChrome(const QVariant& chrome);
    bool active() const { return m_active; }
    void setActive(bool active);
    bool headless() const { return m_headless; }
    void setHeadless(bool headless);
    double scale() const { return m_scale; }
    void setScale(double scale);
    double spacing() const { return kSpacing * m_scale; }

    QQuickItem* capsuleItem() const { return m_capsuleItem; }
    void setCapsuleItem(QQuickItem* item);
    QQuickItem* tickerItem() const { return m_tickerItem; }
    void setTickerItem(QQuickItem* item);
    QQuickItem* overlayItem() const { return m_overlayItem; }
    void setOverlayItem(QQuickItem* item);

    std::optional<int> previewPage() const { return m_preview; }
    QVariant previewPageValue() const { return m_preview ? QVariant(*m_preview) : QVariant(); }
    bool tickerOpen() const { return m_tickerOpen; }

    double position() const { return m_pos.value(); }
    double target() const { return m_target; }
    bool positionAnimating() const { return m_pos.isAnimating(); }
    TickerMotion::Kind positionMotion() const { return m_pos.kind(); }
    double openValue() const { return m_open.value(); }
    double openUnit() const;
    double contentFade() const;
    State state() const;
    int stateValue() const { return int(state()); }
    bool expanded() const { return m_expanded; }
    bool dragging() const { return m_dragging; }
    bool engaged() const { return m_engaged; }
    bool settling() const { return m_settling; }
    std::optional<int> pendingPage() const { return m_pending; }
    bool overlayShown() const { return m_overlayShown; }
    bool panelShown() const { return m_expanded || m_open.value() > 0; }
    bool prewarmed() const { return m_prewarmed; }
    bool following() const { return m_following; }
    QRectF capsuleRect() const { return m_capsuleRect.value_or(QRectF()); }
    QRectF laneRect() const { return m_laneRect.value_or(QRectF()); }
    bool rectsKnown() const { return m_capsuleRect && m_laneRect; }
    QRectF panelRect() const;
    bool cuePlaying() const { return m_currentCue.has_value(); }
    const std::optional<PageCue>& currentCue() const { return m_currentCue; }
    qint64 cueElapsedMs() const;
    int cueEventIndex() const;
    QVariant cueShown() const;
    double cueOpacity() const;
    // The τ of the last settle started (s); 0 before any.
    double lastSettleTau() const { return m_lastTau; }
    QString accessibleName() const;
    QString accessibleValue() const;

    // Pointer input (the capsule and the panel). pointerDown opens; pointerUp after a touch
    // that did not scrub schedules the close.
    Q_INVOKABLE void pointerDown();
    Q_INVOKABLE void pointerUp();
    // A pointer-down outside the open panel.
    Q_INVOKABLE void outsidePointerDown();
    Q_INVOKABLE void dragStart();
    Q_INVOKABLE void dragUpdate(double dx);
    // Velocity in px/s, rightwards positive.
    Q_INVOKABLE void dragEnd(double velocity);
    // Ends the drag with the velocity of its last 100 ms of updates.
    Q_INVOKABLE void dragEndTracked();
    Q_INVOKABLE void dragCancel();
    Q_INVOKABLE void rulerTap(double x, double width);
    // Accessibility: jump one page on.
    Q_INVOKABLE void increase();
    Q_INVOKABLE void decrease();

    // The headless ticker's direct calls (what a down and up at its centre, then moves and an
    // up or a cancel would do).
    Q_INVOKABLE void open();
    Q_INVOKABLE void drag(double dx);
    Q_INVOKABLE void release(double velocity);
    Q_INVOKABLE void cancel();

    // Measures now (the views call it once laid out).
    Q_INVOKABLE void measureNow();

signals:
    void pageChanged();
    void surahNameChanged();
    void pagerPositionChanged();
    void cueChanged();
    void marksChanged();
    void pageChromeChanged();
    void activeChanged();
    void previewPageChanged();
    void tickerOpenChanged();
    void positionChanged();
    void openChanged();
    void rectsChanged();
    void panelRectChanged();
    void cueFrameChanged();
    void changed();
    void jumpRequested(int page);
    void marksNeeded();

private:
    void prewarm();
    void leaveNow();
    bool measure();
    void follow();
    void frame();
    void requestFrame();
    bool wantsFrames() const;
    void expand();
    void collapse();
    void scheduleClose(qint64 ms);
    void animateOpen(double v);
    void openSettled(double v);
    void hidePortalIfIdle();
    void touchOnly();
    void settleFrom(double v);
    void startSettle(double destination, double tau);
    void landOn(int p);
    void springTo(double x);
    void setPos(double x);
    void onPos();
    void onPosCompleted();
    void onPager();
    void onCue();
    void endCue();
    void setPreview(std::optional<int> page);
    void setTickerOpen(bool open);
    void setOverlayShown(bool shown);
    bool reduced() const;
    qint64 now() const { return m_clock.nowMs(); }
    void rebuild() { emit changed(); }

    Clock& m_clock;
    FrameScheduler& m_frames;
    std::function<bool()> m_reducedMotion;
    std::function<std::optional<TickerLane>(QRectF*)> m_measure;

    int m_page = 1;
    QString m_surahName;
    std::optional<double> m_pager;
    std::optional<double> m_lastPager;
    std::optional<PageCue> m_cue;
    PageTickerMarks m_marks;
    QVariant m_pageChrome;
    bool m_active = true;
    bool m_headless = false;
    double m_scale = 1;
    QPointer<QQuickItem> m_capsuleItem;
    QPointer<QQuickItem> m_tickerItem;
    QPointer<QQuickItem> m_overlayItem;

    std::optional<int> m_preview;
    bool m_tickerOpen = false;

    TickerMotion m_pos;
    TickerMotion m_open;
    double m_openTarget = 0;
    TickerMotion m_cueAnim;
    qint64 m_cueStart = 0;
    qint64 m_cueLength = 0;
    std::optional<PageCue> m_currentCue;
    double m_target = 1;
    int m_shownPage = 1;
    bool m_expanded = false;
    bool m_dragging = false;
    bool m_engaged = false;
    bool m_settling = false;
    std::optional<int> m_pending;
    double m_dragStart = 0;
    double m_dragOffset = 0;
    std::vector<std::pair<qint64, double>> m_dragSamples;
    TimerHandle m_closeTimer;
    TimerHandle m_landingTimer;
    bool m_overlayShown = false;
    std::optional<QRectF> m_capsuleRect;
    std::optional<QRectF> m_laneRect;
    bool m_prewarmed = false;
    bool m_following = false;
    bool m_frameRequested = false;
    bool m_leaveQueued = false;
    double m_lastTau = 0;
    QRectF m_panelRect;
    std::unique_ptr<QObject> m_guard = std::make_unique<QObject>();
};

} // namespace sq
