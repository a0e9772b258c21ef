/*
 * Implements the palette value: colour blending, the fallback frame colour, the black variant, and
 * equality with its matching hash. Equality and hash both work on resolved colours, which lets a
 * palette serve as a hash key by what it draws.
 */
#include "core/theme/mushaf_palette.h"

#include <cmath>

namespace sq {

namespace {

constexpr QRgb kOpaqueBlack = 0xFF000000;

int lerpChannel(int a, int b, double t)
{
    return int(std::lround(a + (b - a) * t));
}

} // namespace

QRgb lerpArgb(QRgb a, QRgb b, double t)
{
    return qRgba(lerpChannel(qRed(a), qRed(b), t), lerpChannel(qGreen(a), qGreen(b), t),
                 lerpChannel(qBlue(a), qBlue(b), t), lerpChannel(qAlpha(a), qAlpha(b), t));
}

MushafPalette::MushafPalette(QString id, QString label, QRgb paper, QRgb ink, QRgb gold,
                             QRgb ornament, QRgb green, std::optional<QRgb> frame,
                             std::optional<QRgb> accent, bool isDark)
    : m_id(std::move(id))
    , m_label(std::move(label))
    , m_paper(paper)
    , m_ink(ink)
    , m_gold(gold)
    , m_ornament(ornament)
    , m_green(green)
    , m_frame(frame)
    , m_accent(accent)
    , m_isDark(isDark)
{
}

QRgb MushafPalette::frameInk() const
{
    if (m_frame)
        return *m_frame;
    // For paper_white, green 63471C moves a quarter of the way to ink 0D0D0D: red 99 - 21.5 = 77.5
    // rounds to 78, giving 4E3918.
    return lerpArgb(m_green, m_ink, m_isDark ? 0.40 : 0.25);
}

// Calling this on its own result returns it unchanged, so the id suffix is added once. The
// optional frame is passed on unresolved, so an unset one is blended again with the dark weight of
// 0.40.
MushafPalette MushafPalette::onBlack() const
{
    if (m_paper == kOpaqueBlack)
        return *this;
    // An ornament equal to the paper is meant to vanish into it, so it has to follow the paper to
    // black.
    const QRgb ornament = m_ornament == m_paper ? kOpaqueBlack : m_ornament;
    return MushafPalette(m_id + QStringLiteral("__oled"), m_label, kOpaqueBlack, m_ink, m_gold,
                         ornament, m_green, m_frame, m_accent, true);
}

// An unset accent equals an explicit one of the gold's value, since the resolved colours are
// compared. qHash() must use the same resolved values, or equal palettes could hash apart.
bool operator==(const MushafPalette& a, const MushafPalette& b)
{
    return a.m_id == b.m_id && a.m_paper == b.m_paper && a.m_ink == b.m_ink
        && a.m_gold == b.m_gold && a.m_ornament == b.m_ornament && a.m_green == b.m_green
        && a.frameInk() == b.frameInk() && a.accentColor() == b.accentColor()
        && a.m_isDark == b.m_isDark;
}

size_t qHash(const MushafPalette& p, size_t seed)
{
    return qHashMulti(seed, p.id(), p.paper(), p.ink(), p.gold(), p.ornament(), p.green(),
                      p.frameInk(), p.accentColor(), p.isDark());
}

} // namespace sq
