#pragma once

// The symbolic icons the chat's buttons ask the chrome for, in the order the chrome's glyph
// table lists them (camera and close are not used by this screen). In QML: SupportGlyph.send.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace sq {

namespace SupportGlyphs {
Q_NAMESPACE
QML_NAMED_ELEMENT(SupportGlyph)

enum Glyph { Info, Attach, Gallery, Camera, File, Send, Mic, Stop, Close };
Q_ENUM_NS(Glyph)

} // namespace SupportGlyphs

using SupportGlyph = SupportGlyphs::Glyph;

// The name of the chat's own line icon for a glyph ("info", "attach", … "close").
QString supportGlyphIconName(SupportGlyph glyph);

} // namespace sq
