/*
 * Computes what the notice sheets are drawn from: glyphs, glow colours, blob places and the timing
 * of the rows. Results depend on the arguments alone, so the caller keeps the drift and the
 * elapsed time. For the entrance, offset() builds on progress(), which builds on startMs().
 */
#include "packages/whats_new/notice_look.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sq {

NoticeGlyph noticeGlyph(const QString& key)
{
    static const QHash<QString, NoticeGlyph> table{
        {QStringLiteral("books"), {0xF518, true}},    {QStringLiteral("tafsir"), {0xF5DA, true}},
        {QStringLiteral("quran"), {0xF687, true}},    {QStringLiteral("roots"), {0xF0E8, true}},
        {QStringLiteral("names"), {0xF0C0, true}},    {QStringLiteral("grammar"), {0xF891, true}},
        {QStringLiteral("question"), {0xF059, false}}, {QStringLiteral("translate"), {0xF1AB, true}},
        {QStringLiteral("words"), {0xF031, true}},    {QStringLiteral("hold"), {0xF25A, false}},
        {QStringLiteral("download"), {0xF019, true}}, {QStringLiteral("scale"), {0xF24E, true}},
        {QStringLiteral("similar"), {0xF24D, false}}, {QStringLiteral("tour"), {0xF25A, false}},
        {QStringLiteral("page"), {0xF15C, false}},    {QStringLiteral("volume"), {0xF028, true}},
        {QStringLiteral("tablet"), {0xF3FA, true}},   {QStringLiteral("search"), {0xF002, true}},
        {QStringLiteral("fix"), {0xF7D9, true}},      {QStringLiteral("star"), {0xF005, false}},
        {QStringLiteral("moon"), {0xF186, false}},    {QStringLiteral("announce"), {0xF0A1, true}},
    };
    return table.value(key, NoticeGlyph{});
}

NoticeGlowColours noticeGlowColours(const QColor& accent, bool dark)
{
    QColor base = accent;
    QColor blob = accent;
    base.setAlphaF(dark ? 0.08f : 0.12f);
    blob.setAlphaF(dark ? 0.13f : 0.17f);
    return {base, blob};
}

NoticeBlob noticeBlob(int which, double drift)
{
    // Drift 0 and drift 1 give the same angle, so the cycle repeats without a jump. At 0.25 the
    // first blob's centre is (0.72, 0.1).
    const double t = 2 * std::numbers::pi * drift;
    if (which == 0)
        return {QPointF(0.5 + 0.22 * std::sin(t), 0.1 + 0.05 * std::cos(t)), 0.85, 1.0};
    // The added phase keeps the second blob out of step with the first; any index but 0 lands
    // here.
    const double u = t + 1.9;
    return {QPointF(0.15 + 0.12 * std::cos(u), 0.8 + 0.07 * std::sin(u)), 0.95, 0.8};
}

int NoticeRise::startMs(int row)
{
    // Rows past the last step start together: row 20 counts as 14 and starts at 560 ms. A negative
    // row counts as 0.
    return std::clamp(row, 0, kLastStep) * kStepMs;
}

double NoticeRise::progress(int row, qint64 elapsedMs, bool reducedMotion)
{
    if (reducedMotion || elapsedMs >= kEntranceMs)
        return 1.0;
    const double run = std::min<double>(kRunMs, kEntranceMs - startMs(row));
    // Row 2 starts at 80 ms, so at 290 ms linear is 210 / 420 = 0.5, progress 1 - 0.125 = 0.875
    // and offset() 0.015.
    const double linear = std::clamp((elapsedMs - startMs(row)) / run, 0.0, 1.0);
    const double rest = 1.0 - linear;
    return 1.0 - rest * rest * rest;
}

double NoticeRise::offset(int row, qint64 elapsedMs, bool reducedMotion)
{
    return 0.12 * (1.0 - progress(row, elapsedMs, reducedMotion));
}

} // namespace sq
