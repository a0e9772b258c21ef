// The reflow view and the recitation: the recited word's frame gliding over the rows, the text
// following the recited row, and the tap that hides the recited ayah's wash. Kept apart from
// the scrolling so the view's own file stays about the scroll.

#include "features/quran/reflow/view/reflow_reader_view.h"

#include "core/async/clock.h"
#include "core/platform/reduced_motion.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "features/quran/reflow/reflow_prefs.h"
#include "features/quran/reflow/view/reflow_hits.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <QtCore/QAbstractAnimation>
#include <QtCore/QTimer>
#include <QtCore/QVariantAnimation>

#include <cmath>

namespace sq {

// Ticks the frame's glide once a frame of the animation driver, only while it moves.
class ReflowFrameTicker : public QAbstractAnimation
{
public:
    // The view is also the QObject parent, so the ticker cannot outlive the view it calls.
    ReflowFrameTicker(ReflowReaderView* view)
        : QAbstractAnimation(view)
        , m_view(view)
    {
    }
    // A duration of -1 has no end in Qt, so the ticker runs until frameTick stops it.
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int ms) override
    {
        // setCurrentTime can bring Qt here without the animation running; such a call must not
        // move the glide. The glide counts in seconds, so 250 ms becomes 0.25.
        if (state() == Running)
            m_view->frameTick(ms / 1000.0);
    }

private:
    ReflowReaderView* m_view;
};

void ReflowReaderView::listenToRecitation(ReflowRecitedWord::Ports ports)
{
    // The old listener goes first, so two of them never report to the view at once.
    delete m_recitation;
    m_recitation = nullptr;
    // Made on the first call only, so a later call does not connect the lambdas twice. It comes
    // before the audio check, so aimFrame and follow have their animations even without a playback
    // service.
    if (!m_frameTicker) {
        m_frameTicker = new ReflowFrameTicker(this);
        m_followAnimation = new QVariantAnimation(this);
        m_followAnimation->setDuration(kFollowMs);
        m_followAnimation->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_followAnimation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& v) { setScroll(v.toDouble()); });
        // A new arrangement moves the frame at once.
        connect(this, &ReflowReaderView::arrangementChanged, this, [this] {
            if (m_recitedWord)
                aimFrame(true);
        });
    }
    if (!ports.audio)
        return;
    m_recitation = new ReflowRecitedWord(
        this, std::move(ports), [this](const std::optional<RecitedAyah>& wash) { setRecited(wash); },
        [this](const std::optional<MushafWordKey>& word) { setRecitedWord(word); });
}

void ReflowReaderView::setClock(Clock* clock)
{
    // Null goes back to the system clock, in noteUserScroll and in follow alike.
    m_clock = clock;
}

bool ReflowReaderView::frameTicking() const
{
    return m_frameTicker && m_frameTicker->state() == QAbstractAnimation::Running;
}

double ReflowReaderView::followTarget() const
{
    // NaN means no follow is running, since every ordinary number could be a real scroll offset.
    return m_followAnimation && m_followAnimation->state() == QAbstractAnimation::Running
        ? m_followAnimation->endValue().toDouble()
        : std::nan("");
}

QString ReflowReaderView::recitedWordKey() const
{
    return m_recitedWord ? m_recitedWord->toString() : QString();
}

QRectF ReflowReaderView::frameRect() const
{
    // The glide works in scroll offsets, so the scroll is taken off before mapping to the scene.
    const std::optional<QRectF> r = m_glide.rect();
    return r ? mapRectToScene(r->translated(0, -m_scroll)) : QRectF();
}

QString ReflowReaderView::shownWashKey() const
{
    // A dismissed wash gives the empty string, as no wash does. Ayah 255 of surah 2 gives "2:255".
    const std::optional<RecitedAyah> wash = effectiveWash();
    return wash ? QStringLiteral("%1:%2").arg(wash->surah).arg(wash->ayah) : QString();
}

void ReflowReaderView::setRecitedWord(const std::optional<MushafWordKey>& word)
{
    // The listener reports the word on every state change, mostly the same one; without this check
    // each report would aim the frame again and restart the follow.
    if (word == m_recitedWord)
        return;
    m_recitedWord = word;
    // Runs for no word too, so the frame learns that its target is gone. The text is followed only
    // to a real word and otherwise stays where it is.
    aimFrame();
    if (word)
        follow(*word);
}

std::optional<QRectF> ReflowReaderView::wordBoxIn(const ReflowEntry& entry, const MushafWordKey& key)
{
    // The box is in the row's own layout units, before the view's scale; aimFrame converts it. A
    // row without the word gives nullopt.
    const ReflowRow& row = entry.row();
    for (int i = 0; i < row.placed.size(); ++i) {
        const ReflowUnitGeom& u = row.placed[i].item.geom();
        if (u.kind != ReflowUnitKind::word || u.surah != key.surah || u.ayah != key.ayah || u.word != key.word)
            continue;
        const ReflowBox b = row.boxOf(i);
        return QRectF(QPointF(b.left, b.top), QPointF(b.right, b.bottom));
    }
    return std::nullopt;
}

// Works out where the recited word lies and hands it to the glide. With no word, no width, or a
// word outside the arrangement, the target is empty. With jump set the move is made as under
// reduced motion.
void ReflowReaderView::aimFrame(bool jump)
{
    std::optional<QRectF> rect;
    std::optional<int> line;
    if (m_recitedWord && width() > 0) {
        if (const std::optional<ReflowEntry> entry = m_arr.entryOf(*m_recitedWord)) {
            if (const std::optional<QRectF> box = wordBoxIn(*entry, *m_recitedWord)) {
                // In the view's x and the scroll's offsets, so the frame scrolls with its row.
                const double k = m_arr.scale();
                const double x0 = columnLeft();
                const double top = m_arr.offsetOf(*entry);
                // With a column left of 16, a scale of 2 and a row offset of 1000, a box starting
                // at (30, 4) lands at (76, 1008).
                rect = QRectF(QPointF(x0 + box->left() * k, top + box->top() * k),
                              QPointF(x0 + box->right() * k, top + box->bottom() * k));
                // The 64-bit entry key is folded into the range of a non-negative int, 0 to
                // 2147483646.
                line = int(entry->key() % 2147483647u);
            }
        }
    }
    const bool reduceMotion = jump || ReducedMotion::enabled();
    // The fallback of 1 keeps the glide's scale above zero before the text has a width.
    m_glide.scale = m_textWidth > 0 ? m_textWidth : 1;
    // Only the next or the previous word of the same ayah is travelled to; anything else hops.
    const bool travel = m_framedWord && m_recitedWord && m_framedWord->surah == m_recitedWord->surah
        && m_framedWord->ayah == m_recitedWord->ayah && std::abs(m_framedWord->word - m_recitedWord->word) == 1;
    // Set after travel is worked out, which needs the word framed before. Going from word 5 to 6
    // travels, from 5 to 7 hops. A word without a box clears it, so the word after that hops too.
    m_framedWord = rect ? m_recitedWord : std::nullopt;
    // The glide's clock restarts together with the ticker, whose time counts from its own start. A
    // ticker already running is left alone, so the two stay in step.
    if (m_glide.retarget(rect, line, reduceMotion, travel) && !frameTicking()) {
        m_glide.restartClock();
        m_frameTicker->start();
    }
    repaintHighlights();
}

void ReflowReaderView::frameTick(double elapsedSeconds)
{
    // tick returns false once nothing moves any more; the repaint below still shows that last
    // position.
    if (!m_glide.tick(elapsedSeconds))
        m_frameTicker->stop();
    repaintHighlights();
}

void ReflowReaderView::noteUserScroll()
{
    // follow compares against this time and leaves the text alone for kFollowHoldMs. A follow
    // already running is stopped, or it would pull against the user's scroll.
    m_lastUserScrollMs = (m_clock ? m_clock : &Clock::system())->nowMs();
    stopFollow();
}

void ReflowReaderView::stopFollow()
{
    if (m_followAnimation)
        m_followAnimation->stop();
}

// Brings the recited word's row to a fixed fraction of the view's height, loading its surah first
// when it is not in the arrangement. The key is taken by value because the coroutine can go on
// after the caller's reference has gone.
CoFuture<void> ReflowReaderView::follow(MushafWordKey key)
{
    // Nothing is open yet: the opening places the text, and the next word follows.
    if (!m_complete || !m_arr.open() || !(height() > 0) || !ReflowPrefs::instance().follow())
        co_return;
    const qint64 now = (m_clock ? m_clock : &Clock::system())->nowMs();
    if (m_lastUserScrollMs && now - *m_lastUserScrollMs < kFollowHoldMs)
        co_return;
    const std::optional<ReflowEntry> entry = m_arr.entryOf(key);
    if (!entry) {
        try {
            co_await awaitWhile(m_life, m_loads->ensure(key.surah));
        } catch (...) {
            // The view stays where it is.
            co_return;
        }
        // A finished ensure does not promise rows: it also returns at once while another load of
        // the surah is under way, or when the answer was empty.
        if (!m_loads->hasRows(key.surah) || m_arr.entryOf(key))
            co_return;
        recentre(key.surah);
        // Tried again from the event loop, after recentre has returned, and only if the recitation
        // is still on this word.
        QTimer::singleShot(0, this, [this, key] {
            if (m_recitedWord == key)
                follow(key);
        });
        co_return;
    }
    const double target = m_arr.offsetOf(*entry) + entry->row().baseline * m_arr.scale() - kFollowAt * height();
    // Near the start or end of the text the row cannot reach its wanted height, so the target is
    // held within the scroll range.
    const double to = std::clamp(target, minScroll(), maxScroll());
    // Moves smaller than kFollowLeast are skipped, so words on the same row do not set the text
    // moving again.
    if (std::abs(to - m_scroll) < kFollowLeast)
        co_return;
    // A fling would write the scroll at the same time as the follow. The animation starts from the
    // present scroll, so a follow cut short goes on without a jump.
    stopFling();
    m_followAnimation->stop();
    m_followAnimation->setStartValue(m_scroll);
    m_followAnimation->setEndValue(to);
    m_followAnimation->start();
}

std::optional<RecitedAyah> ReflowReaderView::effectiveWash() const
{
    // Only the dismissed ayah is hidden; m_recited keeps its value, and the wash of any other ayah
    // shows.
    if (m_recited && m_dismissedWash && m_dismissedWash->surah == m_recited->surah
        && m_dismissedWash->ayah == m_recited->ayah)
        return std::nullopt;
    return m_recited;
}

bool ReflowReaderView::onAudioWash(QPointF p) const
{
    const std::optional<RecitedAyah> wash = effectiveWash();
    // A hidden wash takes no taps, and neither does the area above the text's top.
    if (!wash || !m_arr.open() || !(width() > 0 && height() > 0) || p.y() < m_textTop)
        return false;
    const double y = p.y() + m_shift;
    const QList<QRectF> lines = ayahLinesIn(entriesBetween(m_scroll, m_scroll + height() + m_shift), wash->surah, wash->ayah);
    return std::any_of(lines.cbegin(), lines.cend(), [&](const QRectF& r) {
        const double half = kWashTapStretch * r.height() / 2;
        const double cy = r.center().y();
        return p.x() >= r.left() && p.x() < r.right() && y >= cy - half && y < cy + half;
    });
}

void ReflowReaderView::dismissAudioWash()
{
    const std::optional<RecitedAyah> wash = effectiveWash();
    if (!wash)
        return;
    m_dismissedWash = ReflowAyah{wash->surah, wash->ayah};
    repaintHighlights();
}

bool ReflowReaderView::highlightsWanted() const
{
    return !m_selection.isEmpty() || effectiveWash() || m_glide.rect();
}

} // namespace sq
