// The word frame's glide with simulated ticks: the first fade-in, reduce motion, gliding to a
// neighbour and hopping elsewhere, a burst of retargets during a hop, the step clamp, the
// final fade-out and settling.

#include "features/quran/overlays/word_frame_glide.h"

#include <QtTest/QTest>

#include <cmath>

using namespace sq;

namespace glide_tests {

const QRectF kA(QPointF(0.60, 0.10), QPointF(0.70, 0.14));
const QRectF kB(QPointF(0.48, 0.10), QPointF(0.58, 0.14));
const QRectF kC(QPointF(0.30, 0.50), QPointF(0.36, 0.54));

// Ticks of 1/60 s from `from`, while the glide asks for them, for at most `seconds`; the
// time of the last tick.
double ticks(WordFrameGlide& glide, double from, double seconds, bool* more = nullptr)
{
    double t = from;
    bool running = true;
    while (running && t < from + seconds - 1e-9) {
        t += 1.0 / 60;
        running = glide.tick(t);
    }
    if (more)
        *more = running;
    return t;
}

// A glide at rest on `rect`, opacity 1.
WordFrameGlide restingOn(const QRectF& rect, int line)
{
    WordFrameGlide glide;
    glide.retarget(rect, line);
    glide.restartClock();
    ticks(glide, 0, 2);
    return glide;
}

bool sameEdges(const QRectF& a, const QRectF& b, double tolerance = 1e-12)
{
    return std::abs(a.left() - b.left()) <= tolerance && std::abs(a.top() - b.top()) <= tolerance
        && std::abs(a.right() - b.right()) <= tolerance && std::abs(a.bottom() - b.bottom()) <= tolerance;
}

} // namespace glide_tests

using namespace glide_tests;

class TestWordFrameGlide : public QObject
{
    Q_OBJECT

private slots:
    void firstWordShowsAtOnceAndFadesIn()
    {
        WordFrameGlide glide;
        QVERIFY(!glide.tick(0.1));
        QVERIFY(glide.retarget(kA, 1));
        QVERIFY(glide.rect());
        QVERIFY(sameEdges(*glide.rect(), kA));
        QCOMPARE(glide.opacity(), 0.0);
        glide.restartClock();
        double t = 0;
        for (int n = 1; n <= 9; ++n) {
            t += 1.0 / 60;
            QVERIFY(glide.tick(t));
            QVERIFY(qAbs(glide.opacity() - n / 60.0 / 0.16) < 1e-9);
            // The spring has nothing to do: the frame stands on the word.
            QVERIFY(sameEdges(*glide.rect(), kA));
        }
        // Fully shown after about 0.16 s, then at rest.
        t += 1.0 / 60;
        QVERIFY(!glide.tick(t));
        QCOMPARE(glide.opacity(), 1.0);
        QVERIFY(sameEdges(*glide.rect(), kA));
        QVERIFY(!glide.retarget(kA, 1));
    }

    void reducedMotionJumpsAtFullOpacity()
    {
        WordFrameGlide glide;
        QVERIFY(glide.retarget(kA, 1, true));
        QCOMPARE(glide.opacity(), 1.0);
        QVERIFY(sameEdges(*glide.rect(), kA));
        // Another line, no travel: still a jump, no hop.
        QVERIFY(glide.retarget(kC, 4, true, false));
        QVERIFY(!glide.hopping());
        QCOMPARE(glide.opacity(), 1.0);
        QVERIFY(sameEdges(*glide.rect(), kC));
        glide.restartClock();
        QVERIFY(!glide.tick(0.02));
        QVERIFY(sameEdges(*glide.rect(), kC));
    }

    void neighboursGlideAndOthersHop_data()
    {
        QTest::addColumn<QRectF>("to");
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("travel");
        QTest::addColumn<bool>("hops");
        QTest::newRow("the next word on the line") << kB << 1 << true << false;
        QTest::newRow("a word on another line") << kC << 2 << true << true;
        QTest::newRow("the same line without travel") << kB << 1 << false << true;
    }

    void neighboursGlideAndOthersHop()
    {
        QFETCH(QRectF, to);
        QFETCH(int, line);
        QFETCH(bool, travel);
        QFETCH(bool, hops);
        WordFrameGlide glide = restingOn(kA, 1);
        QVERIFY(glide.retarget(to, line, false, travel));
        QCOMPARE(glide.hopping(), hops);
        glide.restartClock();
        if (!hops) {
            // Slides: full opacity all the way, the left edge moving only toward the target.
            double t = 0;
            double left = kA.left();
            bool more = true;
            while (more && t < 2) {
                t += 1.0 / 60;
                more = glide.tick(t);
                QCOMPARE(glide.opacity(), 1.0);
                QVERIFY(glide.rect()->left() <= left + 1e-12);
                QVERIFY(glide.rect()->left() >= to.left() - 1e-6);
                left = glide.rect()->left();
            }
            QVERIFY(!more);
            QVERIFY(sameEdges(*glide.rect(), to));
            return;
        }
        // Fades out in place over 0.09 s from the first hop tick...
        QVERIFY(glide.tick(0));
        QCOMPARE(glide.opacity(), 1.0);
        QVERIFY(glide.tick(0.045));
        QVERIFY(qAbs(glide.opacity() - 0.5) < 1e-9);
        QVERIFY(sameEdges(*glide.rect(), kA));
        QVERIFY(glide.tick(0.0899));
        QVERIFY(sameEdges(*glide.rect(), kA));
        // ...then lands right of the new word at opacity 0 (a step of 0.1 ms barely moves it)
        // and springs in.
        QVERIFY(glide.tick(0.09));
        QCOMPARE(glide.opacity(), 0.0);
        const double shift = 0.35 * to.width() + 0.004;
        QVERIFY(qAbs(glide.rect()->left() - (to.left() + shift)) < 1e-5);
        QVERIFY(qAbs(glide.rect()->right() - (to.right() + shift)) < 1e-5);
        QVERIFY(qAbs(glide.rect()->top() - to.top()) < 1e-12);
        // Fully shown 0.23 s after the hop began.
        double t = 0.09;
        while (t < 0.23 - 1e-9) {
            t += 1.0 / 60;
            glide.tick(t);
            QVERIFY(glide.opacity() <= std::min((t - 0.09) / 0.14, 1.0) + 1e-9);
        }
        QCOMPARE(glide.opacity(), 1.0);
        QVERIFY(!glide.hopping());
        bool more = true;
        ticks(glide, t, 3, &more);
        QVERIFY(!more);
        QVERIFY(sameEdges(*glide.rect(), to));
    }

    void twoRetargetsWithinTheFadeOutLandOnTheSecond()
    {
        WordFrameGlide glide = restingOn(kA, 1);
        QVERIFY(glide.retarget(kC, 2));
        glide.restartClock();
        QVERIFY(glide.tick(0.02));
        QVERIFY(glide.tick(0.06));
        const QRectF later(QPointF(0.10, 0.80), QPointF(0.20, 0.84));
        QVERIFY(glide.retarget(later, 3));
        // The hop goes on fading out where it is and lands by the newer word.
        QVERIFY(glide.tick(0.08));
        QVERIFY(sameEdges(*glide.rect(), kA));
        QVERIFY(glide.tick(0.12));
        QCOMPARE(glide.opacity(), 0.0);
        QVERIFY(qAbs(glide.rect()->top() - later.top()) < 1e-12);
        QVERIFY(glide.rect()->left() > later.left());
        bool more = true;
        ticks(glide, 0.12, 3, &more);
        QVERIFY(!more);
        QVERIFY(sameEdges(*glide.rect(), later));
        QCOMPARE(glide.line(), std::optional<int>(3));
    }

    void stepsAreClamped()
    {
        WordFrameGlide glide;
        glide.retarget(kA, 1);
        glide.restartClock();
        // The first tick after a restart takes 1/60 s, whatever the ticker's time.
        QVERIFY(glide.tick(5.0));
        QVERIFY(qAbs(glide.opacity() - (1.0 / 60) / 0.16) < 1e-9);
        // A gap of 0.5 s advances 1/30 s only.
        QVERIFY(glide.tick(5.5));
        QVERIFY(qAbs(glide.opacity() - (1.0 / 60 + 1.0 / 30) / 0.16) < 1e-9);
        // After another restart the first step is 1/60 s again.
        glide.restartClock();
        QVERIFY(glide.tick(0.3));
        QVERIFY(qAbs(glide.opacity() - (2.0 / 60 + 1.0 / 30) / 0.16) < 1e-9);
    }

    void clearingFadesOutThenEmpties()
    {
        WordFrameGlide glide = restingOn(kA, 1);
        QVERIFY(glide.retarget(std::nullopt, std::nullopt));
        glide.restartClock();
        double t = 0;
        // 0.18 s at 1/60 s a tick: ten ticks still show the frame, in place.
        for (int n = 1; n <= 10; ++n) {
            t += 1.0 / 60;
            QVERIFY(glide.tick(t));
            QVERIFY(qAbs(glide.opacity() - (1 - n / 60.0 / 0.18)) < 1e-9);
            QVERIFY(sameEdges(*glide.rect(), kA));
        }
        t += 1.0 / 60;
        QVERIFY(!glide.tick(t));
        QCOMPARE(glide.opacity(), 0.0);
        QVERIFY(!glide.rect());
        QVERIFY(!glide.line());
        // Gone: nothing more to tick, and clearing again needs nothing.
        QVERIFY(!glide.tick(t + 1.0 / 60));
        QVERIFY(!glide.retarget(std::nullopt, std::nullopt));
        // The next word starts afresh, faded out.
        QVERIFY(glide.retarget(kB, 1));
        QCOMPARE(glide.opacity(), 0.0);
        QVERIFY(sameEdges(*glide.rect(), kB));
    }

    void settlesWhileOnlyTheBottomEdgeIsOff_data()
    {
        QTest::addColumn<int>("edge"); // 0 left, 1 top, 2 right, 3 bottom
        QTest::addColumn<bool>("settles");
        QTest::newRow("the bottom edge off") << 3 << true;
        QTest::newRow("the left edge off") << 0 << false;
        QTest::newRow("the top edge off") << 1 << false;
    }

    void settlesWhileOnlyTheBottomEdgeIsOff()
    {
        QFETCH(int, edge);
        QFETCH(bool, settles);
        WordFrameGlide glide = restingOn(kA, 1);
        // 1.5e-5 off: after one step of 1/60 s the edge is still more than 1e-5 away, while its
        // speed (385 × 1.5e-5 / 60) stays under the 1e-4 of the speed sum.
        const double off = 1.5e-5;
        QRectF to = kA;
        if (edge == 0)
            to.setLeft(kA.left() + off);
        else if (edge == 1)
            to.setTop(kA.top() + off);
        else
            to.setBottom(kA.bottom() + off);
        QVERIFY(glide.retarget(to, 1));
        glide.restartClock();
        QCOMPARE(!glide.tick(1.0 / 60), settles);
        if (settles)
            QVERIFY(sameEdges(*glide.rect(), to, 0));
        else
            QVERIFY(!sameEdges(*glide.rect(), to, 1e-5));
    }

    void scaleMeasuresTheHopAndTheTolerances()
    {
        // In pixels: the hop lands 0.35 × width + 0.004 × scale right of the word.
        WordFrameGlide glide;
        glide.scale = 500;
        glide.retarget(QRectF(100, 10, 40, 20), 1);
        glide.restartClock();
        ticks(glide, 0, 2);
        QVERIFY(glide.retarget(QRectF(300, 60, 50, 20), 2));
        glide.restartClock();
        glide.tick(0);
        glide.tick(0.0899);
        glide.tick(0.09);
        QVERIFY(qAbs(glide.rect()->left() - (300 + 0.35 * 50 + 0.004 * 500)) < 0.01);
        bool more = true;
        ticks(glide, 0.09, 3, &more);
        QVERIFY(!more);
        QVERIFY(sameEdges(*glide.rect(), QRectF(300, 60, 50, 20), 0));
    }
};

QTEST_MAIN(TestWordFrameGlide)
#include "tst_word_frame_glide.moc"
