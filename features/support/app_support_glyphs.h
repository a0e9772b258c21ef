#pragma once

// The chat's button glyphs as the application draws them: each SupportGlyph's Font Awesome
// code point and style (information, plus, images, camera, paper clip, upward arrow,
// microphone, stop, cross). In QML: the singleton AppSupportGlyphs.

#include "packages/app_support/chat/support_glyph.h"

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace sq {

struct AppSupportGlyphIcon
{
    int codePoint = 0;
    bool regular = false; // the outlined style, else the solid one
};

AppSupportGlyphIcon appSupportGlyphIcon(SupportGlyph glyph);

class AppSupportGlyphs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static AppSupportGlyphs* create(QQmlEngine*, QJSEngine*);

    Q_INVOKABLE int code(int glyph) const;
    Q_INVOKABLE bool regular(int glyph) const;

private:
    AppSupportGlyphs() = default;
};

} // namespace sq
