#pragma once

// Stand-ins for what the ayah actions reach in rooms not built yet, each shaped as the real
// one will be and replaced by it:
// - AyahMarkSheet (the mark sheet; answers "nothing changed");
// - AyahShareMenu (the glass share menu: picks the text share), SystemShareSheet (the
//   platform's share sheet: records what it was given) and AyahCardExport (the card's
//   subject, which fails until page export exists).

#include "features/quran/share/share_texts.h"

#include <QtCore/QFuture>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

class QQuickItem;

namespace sq {

class AyahMarkSheet
{
public:
    // True when the sheet changed the ayah's mark.
    static QFuture<bool> show(QQuickItem* context, int surah, int ayah, const QString& label, const QString& text);
    static int shown();
};

class AyahShareMenu
{
public:
    static QFuture<std::optional<ShareChoice>> show(QQuickItem* context, std::optional<QRectF> anchor);
};

class SystemShareSheet
{
public:
    struct Shared
    {
        QString text;
        std::optional<QRectF> anchor;
    };
    static QFuture<void> shareText(const QString& text, std::optional<QRectF> anchor);
    static const QList<Shared>& sharedForTesting();
    static void resetForTesting();
};

class AyahCardExport
{
public:
    // The card's subject (its drawing from the page ink); fails while export is not built.
    static QFuture<bool> ayahSubject(int surah, int ayah, const QString& caption);
};

} // namespace sq
