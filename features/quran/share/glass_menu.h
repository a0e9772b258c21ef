#pragma once

// The glass menu from C++: a small floating card of choices over the screen that grows out of
// the control that opened it and answers the chosen row's value (qml/GlassMenuRoute.qml; the
// same presenter in QML is the GlassMenu singleton). UI thread only.

#include "features/quran/share/share_theme.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

class QQuickItem;

namespace sq {

// One row: the value handed back, a Font Awesome glyph (regular or solid), its title, a
// subtitle of one or two lines, and whether it takes a tap.
struct GlassMenuAction
{
    QVariant value;
    int glyph = 0;
    bool regular = false;
    QString title;
    QString subtitle;
    bool enabled = true;

    QVariantMap toVariant() const;
};

// The chosen row's value, or none when the menu closed otherwise (barrier, Escape, back) or
// could not open (a context without a window or engine).
QFuture<std::optional<QVariant>> showGlassMenu(QQuickItem* context, const QList<GlassMenuAction>& actions,
                                               const ShareStudioTheme& theme, const QString& title,
                                               std::optional<QRectF> anchor = std::nullopt, const QString& note = {});

} // namespace sq
