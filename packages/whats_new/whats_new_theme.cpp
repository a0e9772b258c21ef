/*
 * Derives what the notice sheets draw with from a few stored colours, and hands questions about
 * glyphs, numerals and row entrances to the shared notice helpers. Derived colours are computed at
 * each read and not kept, so they follow the accent, the dark flag and the text colour as soon as
 * a binding reads them again.
 */
#include "packages/whats_new/whats_new_theme.h"

#include "core/numerals/numerals.h"
#include "core/platform/reduced_motion.h"
#include "packages/whats_new/notice_look.h"

namespace sq {

namespace {

QColor mixed(const QColor& colour, const QColor& toward, double amount)
{
    // Each channel moves the given share of its distance: 0.5 goes to 0.6 at 0.20 toward white,
    // and to 0.465 at 0.07 toward black. The alpha stays that of the first colour.
    const auto mix = [amount](double a, double b) { return a + (b - a) * amount; };
    return QColor::fromRgbF(float(mix(colour.redF(), toward.redF())), float(mix(colour.greenF(), toward.greenF())),
                            float(mix(colour.blueF(), toward.blueF())), colour.alphaF());
}

} // namespace

WhatsNewTheme::WhatsNewTheme(QObject* parent)
    : QObject(parent)
{
}

QColor WhatsNewTheme::glowBase() const
{
    return noticeGlowColours(m_accent, m_dark).base;
}

QColor WhatsNewTheme::glowBlob() const
{
    return noticeGlowColours(m_accent, m_dark).blob;
}

QColor WhatsNewTheme::grabber() const
{
    QColor colour = m_textSecondary;
    // Replaces the alpha instead of scaling it, so an already translucent text colour gives the
    // same opacity.
    colour.setAlphaF(0.35f);
    return colour;
}

QColor WhatsNewTheme::accentTop() const
{
    return mixed(m_accent, Qt::white, 0.20);
}

QColor WhatsNewTheme::accentBottom() const
{
    return mixed(m_accent, Qt::black, 0.07);
}

QVariantMap WhatsNewTheme::strings()
{
    // Sheets look texts up by these keys at run time; a misspelt or removed one reads as undefined
    // in QML.
    return {
        {QStringLiteral("title"), WhatsNewStrings::title},
        {QStringLiteral("version"), WhatsNewStrings::version},
        {QStringLiteral("showPrevious"), WhatsNewStrings::showPrevious},
        {QStringLiteral("continueLabel"), WhatsNewStrings::continueLabel},
        {QStringLiteral("previousTitle"), WhatsNewStrings::previousTitle},
        {QStringLiteral("back"), WhatsNewStrings::back},
        {QStringLiteral("emptyArchive"), WhatsNewStrings::emptyArchive},
        {QStringLiteral("updateTitle"), WhatsNewStrings::updateTitle},
        {QStringLiteral("updateNow"), WhatsNewStrings::updateNow},
        {QStringLiteral("later"), WhatsNewStrings::later},
        {QStringLiteral("ok"), WhatsNewStrings::ok},
        {QStringLiteral("close"), WhatsNewStrings::close},
    };
}

QString WhatsNewTheme::n(const QString& text) const
{
    return formatNumerals(text);
}

int WhatsNewTheme::glyph(const QString& key) const
{
    return int(noticeGlyph(key).codePoint);
}

bool WhatsNewTheme::glyphSolid(const QString& key) const
{
    return noticeGlyph(key).solid;
}

bool WhatsNewTheme::motionReduced() const
{
    // A plain call without a change signal: a binding does not run again when the platform setting
    // changes.
    return ReducedMotion::enabled();
}

double WhatsNewTheme::riseProgress(int row, double elapsedMs, bool reduced) const
{
    // The fraction of a millisecond is cut off, so 16.7 counts as 16.
    return NoticeRise::progress(row, qint64(elapsedMs), reduced);
}

double WhatsNewTheme::riseOffset(int row, double elapsedMs, bool reduced) const
{
    return NoticeRise::offset(row, qint64(elapsedMs), reduced);
}

} // namespace sq
