/*
 * Keeps one process-wide ground colour and progress, and blends other colours toward that ground.
 * publish() stores a value and signals it; readers pass their own colours through
 * readerOverviewBlend().
 */
#include "features/quran/chrome/reader_overview.h"

#include <QtQml/QJSEngine>

#include <algorithm>

namespace sq {

QColor lerpColour(const QColor& a, const QColor& b, double t)
{
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    auto mix = [t](float p, float q) { return p + (q - p) * t; };
    return QColor::fromRgbF(mix(x.redF(), y.redF()), mix(x.greenF(), y.greenF()), mix(x.blueF(), y.blueF()),
                            mix(x.alphaF(), y.alphaF()));
}

QColor readerOverviewBlend(const QColor& colour, const ReaderOverviewValue& overview)
{
    // Both ends return a colour untouched, and a t outside 0..1, which blend() passes on
    // unclamped, never extrapolates.
    if (overview.t <= 0)
        return colour;
    if (overview.t >= 1)
        return overview.ground;
    return lerpColour(colour, overview.ground, overview.t);
}

ReaderOverview& ReaderOverview::instance()
{
    // Never destroyed: views and the shell may still read it at exit.
    static ReaderOverview* const overview = new ReaderOverview;
    return *overview;
}

ReaderOverview* ReaderOverview::create(QQmlEngine*, QJSEngine*)
{
    ReaderOverview* overview = &instance();
    // Otherwise the QML engine would own the object and could delete it while C++ still uses it.
    QJSEngine::setObjectOwnership(overview, QJSEngine::CppOwnership);
    return overview;
}

void ReaderOverview::publish(const QColor& ground, double t)
{
    const ReaderOverviewValue next{ground, std::clamp(t, 0.0, 1.0)};
    // Compared after clamping: 1.5 published after 1 on the same ground emits nothing.
    if (next == m_value)
        return;
    m_value = next;
    emit changed();
}

} // namespace sq
