#pragma once

// Stand-ins for what the ayah actions reach in rooms not built yet, each shaped as the real
// one will be and replaced by it:
// - AyahMarkSheet (the mark sheet; answers "nothing changed");
// - AyahCardExport (the card's subject, which fails until the ayah pictures exist).

#include "features/quran/share/share_texts.h"

#include <QtCore/QFuture>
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

class AyahCardExport
{
public:
    // The card's subject (its drawing from the page ink); fails while export is not built.
    static QFuture<bool> ayahSubject(int surah, int ayah, const QString& caption);
};

} // namespace sq
