/*
 * Gives each chat glyph its icon code point and style; the QML singleton's integer methods check
 * the range, then read the same table as the C++ function.
 */
#include "features/support/app_support_glyphs.h"

#include <QtQml/QQmlEngine>

namespace sq {

AppSupportGlyphIcon appSupportGlyphIcon(SupportGlyph glyph)
{
    switch (glyph) {
    case SupportGlyph::Info: return {0xF05A, false};
    case SupportGlyph::Attach: return {0x2B, false};
    case SupportGlyph::Gallery: return {0xF302, true};
    case SupportGlyph::Camera: return {0xF030, true};
    case SupportGlyph::File: return {0xF0C6, false};
    case SupportGlyph::Send: return {0xF062, false};
    case SupportGlyph::Mic: return {0xF130, false};
    case SupportGlyph::Stop: return {0xF04D, false};
    case SupportGlyph::Close: return {0xF00D, false};
    }
    return {};
}

AppSupportGlyphs* AppSupportGlyphs::create(QQmlEngine*, QJSEngine*)
{
    // One object serves every engine that asks, so C++ ownership is set to keep an engine from
    // deleting it.
    static AppSupportGlyphs* glyphs = new AppSupportGlyphs;
    QQmlEngine::setObjectOwnership(glyphs, QQmlEngine::CppOwnership);
    return glyphs;
}

int AppSupportGlyphs::code(int glyph) const
{
    // The bounds hold only while Info is the first enum value and Close the last; outside them the
    // answer is 0, or false for the style.
    if (glyph < SupportGlyph::Info || glyph > SupportGlyph::Close)
        return 0;
    return appSupportGlyphIcon(SupportGlyph(glyph)).codePoint;
}

bool AppSupportGlyphs::regular(int glyph) const
{
    if (glyph < SupportGlyph::Info || glyph > SupportGlyph::Close)
        return false;
    return appSupportGlyphIcon(SupportGlyph(glyph)).regular;
}

} // namespace sq
