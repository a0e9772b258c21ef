/*
 * Keeps a pointer's recent positions in a ring and fits a line through them, whose slope is the
 * speed; separately, repacks the tray's shadows as maps QML can read. Once the ring is full a new
 * sample overwrites the oldest, and the fit walks back from the newest until a sample is too old
 * or a pause too long.
 */
#include "features/quran/tray/ayah_tray_view_rules.h"

#include <QtCore/QVariantMap>

namespace sq {

void AyahTrayVelocityTracker::add(double position, double timeMs)
{
    m_samples[size_t(m_next)] = {position, timeMs};
    m_next = (m_next + 1) % kCapacity;
    m_count = std::min(m_count + 1, kCapacity);
}

double AyahTrayVelocityTracker::velocity() const
{
    if (m_count < 2)
        return 0;
    constexpr double kHorizonMs = 100;
    constexpr double kRestMs = 40;
    // Adding kCapacity keeps the index from going negative: with m_next 0 and back 0, (0 - 1 + 20)
    // % 20 gives slot 19, the last one written.
    auto at = [this](int back) { return m_samples[size_t((m_next - 1 - back + kCapacity) % kCapacity)]; };
    const Sample newest = at(0);
    // Least squares over the recent samples, times taken relative to the newest.
    double n = 0, st = 0, sp = 0, stt = 0, stp = 0;
    Sample previous = newest;
    for (int i = 0; i < m_count; ++i) {
        const Sample s = at(i);
        const double age = newest.timeMs - s.timeMs;
        if (age > kHorizonMs || previous.timeMs - s.timeMs > kRestMs)
            break;
        const double t = -age / 1000.0;
        n += 1;
        st += t;
        sp += s.position;
        stt += t * t;
        stp += t * s.position;
        previous = s;
    }
    const double denominator = n * stt - st * st;
    // Samples that share one time have no slope: the denominator is then 0.
    if (n < 2 || denominator <= 1e-12)
        return 0;
    return (n * stp - st * sp) / denominator;
}

QVariantList AyahTrayViewRules::shadowLayers(const QColor& glow, bool dark)
{
    QVariantList layers;
    for (const AyahTrayShadow& shadow : ayahTrayShadows(glow, dark)) {
        layers << QVariantMap{{QStringLiteral("color"), shadow.color},
                              {QStringLiteral("blur"), shadow.blur},
                              {QStringLiteral("spread"), shadow.spread},
                              {QStringLiteral("dx"), shadow.offset.x()},
                              {QStringLiteral("dy"), shadow.offset.y()}};
    }
    return layers;
}

} // namespace sq
