/*
 * Moves a controller's matrix to a target over time, driven by a tick source. to() stores the
 * start and target and starts the ticks; each tick eases the elapsed time and writes an
 * interpolated matrix to the controller. The last tick or stop() ends the glide, and only the
 * former runs the completion.
 */
#include "features/quran/page_view/mushaf_zoom_glide.h"

#include <QtGui/QMatrix3x3>
#include <QtGui/QQuaternion>
#include <QtGui/QVector3D>

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

struct Decomposed
{
    QVector3D translation;
    QQuaternion rotation;
    QVector3D scale;
};

Decomposed decompose(const QMatrix4x4& m)
{
    Decomposed d;
    d.translation = QVector3D(m(0, 3), m(1, 3), m(2, 3));
    QVector3D cols[3];
    for (int c = 0; c < 3; ++c)
        cols[c] = QVector3D(m(0, c), m(1, c), m(2, c));
    float sx = cols[0].length(), sy = cols[1].length(), sz = cols[2].length();
    const float det = QVector3D::dotProduct(cols[0], QVector3D::crossProduct(cols[1], cols[2]));
    // A quaternion cannot hold a mirroring, so a negative determinant is moved into the x scale,
    // leaving a proper rotation.
    if (det < 0)
        sx = -sx;
    d.scale = QVector3D(sx, sy, sz);
    if (sx == 0 || sy == 0 || sz == 0)
        return d; // no rotation can be read from a flat matrix
    QMatrix3x3 r;
    const float s[3] = {sx, sy, sz};
    for (int c = 0; c < 3; ++c) {
        for (int row = 0; row < 3; ++row)
            r(row, c) = m(row, c) / s[c];
    }
    d.rotation = QQuaternion::fromRotationMatrix(r);
    return d;
}

// Fast at first, slow at the end: at half the time, 1 − 0.5³ = 0.875 of the way is done.
double easeOutCubic(double t)
{
    const double u = 1 - t;
    return 1 - u * u * u;
}

} // namespace

QMatrix4x4 mushafMatrixLerp(const QMatrix4x4& from, const QMatrix4x4& to, double t)
{
    const Decomposed a = decompose(from), b = decompose(to);
    const float f = float(t);
    QMatrix4x4 m;
    // Translate, rotate, scale is the order that decompose() assumes when it reads the parts.
    m.translate(a.translation + (b.translation - a.translation) * f);
    m.rotate(QQuaternion::nlerp(a.rotation, b.rotation, f));
    m.scale(a.scale + (b.scale - a.scale) * f);
    return m;
}

MushafZoomGlide::MushafZoomGlide(QObject* parent)
    : MushafZoomGlide(mushafAnimationTicks(), parent)
{
}

MushafZoomGlide::MushafZoomGlide(std::unique_ptr<MushafTickSource> ticks, QObject* parent)
    : QObject(parent)
    , m_ticks(std::move(ticks))
{
}

MushafZoomGlide::~MushafZoomGlide()
{
    dispose();
}

void MushafZoomGlide::to(MushafTransformationController* controller, const QMatrix4x4& target,
                         std::function<void()> onDone)
{
    stop();
    if (!controller)
        return;
    const QMatrix4x4 from = controller->value();
    // Nothing worth animating: the target is set at once and the completion runs before to()
    // returns, without a glidingChanged for this move.
    if (mushafMatricesNear(from, target)) {
        controller->setValue(target);
        if (onDone)
            onDone();
        return;
    }
    m_controller = controller;
    m_tween = std::make_pair(from, target);
    m_onDone = std::move(onDone);
    m_running = true;
    emit glidingChanged();
    if (m_ticks)
        m_ticks->start([this](qint64 ms) { tick(ms); });
}

void MushafZoomGlide::tick(qint64 elapsedMs)
{
    if (!m_running)
        return;
    // The last tick writes the target itself rather than a recomposed matrix, so no rounding
    // remains.
    const double t = std::clamp(double(elapsedMs) / kDurationMs, 0.0, 1.0);
    if (m_controller && m_tween)
        m_controller->setValue(t >= 1 ? m_tween->second : mushafMatrixLerp(m_tween->first, m_tween->second, easeOutCubic(t)));
    if (t < 1)
        return;
    m_ticks->stop();
    m_running = false;
    // Taken out before the signal and called last, so that a completion may start the next glide
    // and store its own callback.
    std::function<void()> done = std::exchange(m_onDone, nullptr);
    emit glidingChanged();
    if (done)
        done();
}

void MushafZoomGlide::stop()
{
    m_onDone = nullptr;
    if (!m_running)
        return;
    m_running = false;
    if (m_ticks)
        m_ticks->stop();
    emit glidingChanged();
}

bool MushafZoomGlide::isGliding() const
{
    return m_running;
}

std::optional<QMatrix4x4> MushafZoomGlide::target() const
{
    // The tween outlives its glide, so m_running decides whether there is a target.
    if (!m_running || !m_tween)
        return std::nullopt;
    return m_tween->second;
}

void MushafZoomGlide::dispose()
{
    stop();
    m_ticks.reset();
}

} // namespace sq
