/*
 * Maps each button glyph to the name that SupportIconItem::paint matches by text, so a string
 * changed here must change there too.
 */
#include "packages/app_support/chat/support_glyph.h"

namespace sq {

QString supportGlyphIconName(SupportGlyph glyph)
{
    switch (glyph) {
    case SupportGlyph::Info: return QStringLiteral("info");
    case SupportGlyph::Attach: return QStringLiteral("attach");
    case SupportGlyph::Gallery: return QStringLiteral("gallery");
    case SupportGlyph::Camera: return QStringLiteral("camera");
    case SupportGlyph::File: return QStringLiteral("file");
    case SupportGlyph::Send: return QStringLiteral("send");
    case SupportGlyph::Mic: return QStringLiteral("mic");
    case SupportGlyph::Stop: return QStringLiteral("stop");
    case SupportGlyph::Close: return QStringLiteral("close");
    }
    // Only a number cast from outside the enum gets here; the empty name draws nothing.
    return QString();
}

} // namespace sq
