#pragma once

// A stand-in for what the ayah actions reach in a room not built yet, shaped as the real one
// will be and replaced by it: AyahCardExport (the card's subject, which fails until the ayah
// pictures exist).

#include "features/quran/share/share_texts.h"

#include <QtCore/QFuture>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>

class QQuickItem;

namespace sq {

class AyahCardExport
{
public:
    // The card's subject (its drawing from the page ink); fails while export is not built.
    static QFuture<bool> ayahSubject(int surah, int ayah, const QString& caption);
};

} // namespace sq
