#pragma once

// The shared reader library's face for views: the study-text helpers and the page's
// darkness. QML: the singleton ReaderShared.

#include "core/theme/mushaf_palette.h"

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace sq {

// Whether the palette of the nearest palette scope above the item is dark (the light
// default palette when there is none): views over the page choose their overlay colours by it.
bool readerPageOverlayIsDark(const QQuickItem* item);
inline bool readerPageOverlayIsDark(const MushafPalette& palette)
{
    return palette.isDark();
}

class ReaderShared : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString stripHtml(const QString& text);
    Q_INVOKABLE static QString normalizeForMatch(const QString& word);
    Q_INVOKABLE static QString extractCommonPhrase(const QString& first, const QString& second);
    // [{text, quotation}].
    Q_INVOKABLE static QVariantList waqafatSegments(const QString& text);
    // The note as escaped styled text, quotations in `quotationColour`.
    Q_INVOKABLE static QString waqafatStyledText(const QString& text, const QColor& plainColour,
                                                 const QColor& quotationColour, double scale = 1);
    // Bind with MushafPaletteScope.palette so the answer follows the scope.
    Q_INVOKABLE static bool pageOverlayIsDark(const sq::MushafPalette& palette)
    {
        return readerPageOverlayIsDark(palette);
    }
};

} // namespace sq
