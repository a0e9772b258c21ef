#pragma once

#include "core/async/clock.h"
#include "core/guide/guide_motion.h"
#include "core/guide/guide_step.h"
#include "core/guide/guide_targets.h"

#include <QtCore/QObject>
#include <QtGui/QPainterPath>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QSizeF>
#include <QtCore/QVariant>

#include <functional>
#include <optional>

namespace sq {

// What one frame of the tour shows, computed by GuideOverlayState::tick.
struct GuideFrame
{
    std::optional<QRectF> spotlight;
    double radius = 0;
    std::optional<QPainterPath> outline;
    double tightening = 0;
    // The drag wash of a hold-and-drag hint: opacity and bottom edge.
    std::optional<std::pair<double, double>> wash;
    double pulse = 0;
    std::optional<GuidePose> pose;
    bool mouse = false;
    double appear = 0;       // eased opacity of the whole layer
    double card = 0;         // the card's linear opacity
    double cardSlide = 0;    // eased entrance of the card (0 below its place, 1 in place)
    std::optional<QRectF> cardTarget; // what the card is placed against; none: centred
    std::optional<QRectF> hole;       // where pointers pass through to the application
};

// The tour overlay's state machine over a Clock: opening, moving between steps (passing
// over steps whose target is missing), following the target, letting gestures through the
// hole and noticing that they took effect, keys and closing. Six clocks drive it: appear
// (280 ms), morph (520 ms), pulse (1800 ms, repeating), hint (2200/3400/3600 ms, repeating),
// card (300 ms) and tighten (380 ms). The view calls tick() once per frame.
//
// Actions run with a limit: one that fails, or is not done within kActionLimitMs, counts as
// done (logged "guide: action <key> failed (…)"), so the overlay never stays busy. close()
// acts even during a step change: the sequence stops at its next wait, the step's `after`
// runs once and done() is emitted once.
class GuideOverlayState : public QObject
{
    Q_OBJECT

public:
    static constexpr int kAppearMs = 280;
    static constexpr int kMorphMs = 520;
    static constexpr int kPulseMs = 1800;
    static constexpr int kCardMs = 300;
    static constexpr int kTightenMs = 380;
    static constexpr int kSettlePollMs = 60;
    static constexpr int kSettleMaxPolls = 20;
    static constexpr int kWatchPollMs = 80;
    static constexpr int kLostFrames = 40;
    static constexpr int kActionLimitMs = 2000;

    GuideOverlayState(GuideTour tour, Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~GuideOverlayState() override;

    // Starts the opening sequence once, on the given step (0 unless a test screen asks).
    void open(int fromStep = 0);
    void setWindowSize(QSizeF size) { m_window = size; }
    QSizeF windowSize() const { return m_window; }

    // Computes the frame at the clock's time; call once per display frame.
    const GuideFrame& tick();
    const GuideFrame& frame() const { return m_frame; }

    // Navigation, ignored while busy or closing (close excepted, see above).
    void go(int to);
    void next() { go(m_index + 1); }
    void back() { go(m_index - 1); }
    void close();

    // A key press (auto-repeats do nothing): Escape closes, Left, Enter and Space go on,
    // Right goes back. Every key is consumed.
    void keyPressed(int key, bool autoRepeat);
    // Pointers through the hole (the view's window filter sees them; the application below
    // receives them too).
    void holePointerDown(int id, QPointF pos);
    void holePointerUp(int id, QPointF pos, bool cancelled = false);
    // A tap on the layer outside the hole and the card.
    void layerTapped() { next(); }

    const GuideTour& tour() const { return m_tour; }
    int index() const { return m_index; }
    int count() const { return int(m_tour.steps.size()); }
    const GuideStep& step() const { return m_tour.steps.at(m_index); }
    bool busy() const { return m_busy; }
    bool closing() const { return m_closing; }
    bool engaged() const { return m_engaged; }
    bool passing() const;
    bool finished() const { return m_done; }
    // The morph has run to its end.
    bool morphCompleted() const { return m_morph.isCompleted(m_clock.nowMs()); }
    bool morphRunning() const { return m_morph.isRunning(m_clock.nowMs()); }
    double hintValue() const { return m_hint.value(m_clock.nowMs()); }
    // Tests and screenshots: hold the hint at x (0..1) of its cycle; negative: let it run.
    void holdHint(double x) { m_heldHint = x; }

    // The spotlight rectangle of the current step's target in the window; none without one.
    std::optional<QRectF> targetRect() const;

signals:
    void stepChanged();
    // After the closing sequence (card, fade, the step's `after`); emitted once.
    void done();

private:
    struct Signature
    {
        GuideSourceRef identity;
        QVariant value;
        friend bool operator==(const Signature& a, const Signature& b)
        {
            return a.identity == b.identity && a.value == b.value;
        }
    };

    void after(qint64 ms, std::function<void()> k);
    void runAction(const QString& key, std::function<void()> k);
    void settle(std::function<void()> k);
    void settlePoll(std::shared_ptr<struct SettleRun> run, std::function<void()> k);
    void enterStep(int to, bool forward);
    void showStep();
    bool stopIfClosing();
    void finishClose();
    void glide();
    void restartHint();
    void disarm();
    void watchForDone();
    void watchPoll(int forIndex);
    std::optional<Signature> signature() const;
    std::optional<QPainterPath> outline() const;
    std::optional<QRectF> tracked(const std::optional<QRectF>& target);

    GuideTour m_tour;
    Clock& m_clock;
    QSizeF m_window;
    GuideFrame m_frame;

    int m_index = 0;
    bool m_opened = false;
    bool m_busy = false;
    bool m_closing = false;
    bool m_closeWaiting = false;
    bool m_done = false;
    bool m_afterDue = false;
    std::optional<QRectF> m_from;
    std::optional<QRectF> m_shown;
    std::optional<QRectF> m_trackedRect;
    int m_lostBuilds = 0;
    QSet<int> m_held;
    std::optional<std::optional<Signature>> m_baseline; // set at the first touch; the signature may be absent
    bool m_engaged = false;
    std::optional<QRectF> m_frozenRect;
    std::optional<QPainterPath> m_frozenOutline;
    TimerHandle m_watch;
    std::optional<std::optional<Signature>> m_lastSignature;
    int m_changedRepeats = 0;
    int m_unchangedPolls = 0;
    // The hole's own tap: press and release close together, on a step that asks for a tap.
    QHash<int, std::pair<QPointF, qint64>> m_tapDowns;
    double m_heldHint = -1;

    GuideTimeline m_appear{kAppearMs};
    GuideTimeline m_morph{kMorphMs};
    GuideTimeline m_pulse{kPulseMs};
    GuideTimeline m_hint{2200};
    GuideTimeline m_card{kCardMs};
    GuideTimeline m_tighten{kTightenMs};
};

} // namespace sq
