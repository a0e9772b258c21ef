#pragma once

#include "core/theme/chrome_color.h"
#include "core/theme/mushaf_palette.h"

#include <QtQml/qqmlregistration.h>

namespace sq {

// The interface colours derived from a mushaf palette, so bars, cards, sheets and texts sit
// well on the page colour. Text colours are guaranteed their minimum contrast: secondary 5.5
// and muted 4.5 on the weaker of background and card, primary 4.5 on the background.
class MushafChrome
{
    Q_GADGET
    QML_VALUE_TYPE(mushafChrome)
    Q_PROPERTY(bool isDark READ isDark CONSTANT)
    Q_PROPERTY(QColor background READ qBackground CONSTANT)
    Q_PROPERTY(QColor surface READ qSurface CONSTANT)
    Q_PROPERTY(QColor card READ qCard CONSTANT)
    Q_PROPERTY(QColor border READ qBorder CONSTANT)
    Q_PROPERTY(QColor textPrimary READ qTextPrimary CONSTANT)
    Q_PROPERTY(QColor textSecondary READ qTextSecondary CONSTANT)
    Q_PROPERTY(QColor textMuted READ qTextMuted CONSTANT)
    Q_PROPERTY(QColor accent READ qAccent CONSTANT)
    Q_PROPERTY(QColor primary READ qPrimary CONSTANT)
    Q_PROPERTY(QColor onAccent READ qOnAccent CONSTANT)
    Q_PROPERTY(QColor accentFill READ qAccentFill CONSTANT)
    Q_PROPERTY(QColor onAccentFill READ qOnAccentFill CONSTANT)

public:
    // The chrome of "default_light".
    MushafChrome();

    // The chrome of a palette, derived once per distinct palette value and then served from a
    // process-wide cache. Keyed by value, the cache holds at most one entry per palette that
    // can exist (the built-in ones and their black variants).
    static MushafChrome from(const MushafPalette& palette);
    // The derivation itself, uncached.
    static MushafChrome derive(const MushafPalette& palette);
    // How many palettes the cache of from() holds.
    static int cachedCount();

    bool isDark() const { return m_isDark; }
    const ChromeColor& background() const { return m_background; }
    const ChromeColor& surface() const { return m_surface; }
    const ChromeColor& card() const { return m_card; }
    const ChromeColor& border() const { return m_border; }
    const ChromeColor& textPrimary() const { return m_textPrimary; }
    const ChromeColor& textSecondary() const { return m_textSecondary; }
    const ChromeColor& textMuted() const { return m_textMuted; }
    const ChromeColor& accent() const { return m_accent; }
    const ChromeColor& primary() const { return m_primary; }
    const ChromeColor& onAccent() const { return m_onAccent; }
    const ChromeColor& accentFill() const { return m_accentFill; }
    const ChromeColor& onAccentFill() const { return m_onAccentFill; }
    // The weaker of background and card (the one the ink shows less on); the text colours are
    // made readable on it.
    const ChromeColor& weakerBackground() const { return m_weaker; }

    // A fixed colour made readable on the card: itself at contrast 3, else moved toward the ink.
    Q_INVOKABLE QColor tint(const QColor& color) const;
    Q_INVOKABLE QColor inkWash(double fraction) const;
    Q_INVOKABLE QColor accentWash(double fraction) const;

    friend bool operator==(const MushafChrome&, const MushafChrome&);
    friend bool operator!=(const MushafChrome& a, const MushafChrome& b) { return !(a == b); }

private:
    struct Blank {};
    explicit MushafChrome(Blank) {}

    QColor qBackground() const { return m_background; }
    QColor qSurface() const { return m_surface; }
    QColor qCard() const { return m_card; }
    QColor qBorder() const { return m_border; }
    QColor qTextPrimary() const { return m_textPrimary; }
    QColor qTextSecondary() const { return m_textSecondary; }
    QColor qTextMuted() const { return m_textMuted; }
    QColor qAccent() const { return m_accent; }
    QColor qPrimary() const { return m_primary; }
    QColor qOnAccent() const { return m_onAccent; }
    QColor qAccentFill() const { return m_accentFill; }
    QColor qOnAccentFill() const { return m_onAccentFill; }

    bool m_isDark = false;
    ChromeColor m_background;
    ChromeColor m_surface;
    ChromeColor m_card;
    ChromeColor m_border;
    ChromeColor m_textPrimary;
    ChromeColor m_textSecondary;
    ChromeColor m_textMuted;
    ChromeColor m_accent;
    ChromeColor m_primary;
    ChromeColor m_onAccent;
    ChromeColor m_accentFill;
    ChromeColor m_onAccentFill;
    ChromeColor m_weaker;
};

size_t qHash(const MushafChrome& chrome, size_t seed = 0);

} // namespace sq

Q_DECLARE_METATYPE(sq::MushafChrome)
