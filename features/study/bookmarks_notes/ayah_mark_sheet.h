#pragma once

// The ayah mark sheet: colour one ayah with one of the six mark colours, with an optional
// note, or remove its mark. The reader opens it for its selected ayah and the marks list for
// a listed mark; both reload what they show when it answers true.

#include <QtCore/QFuture>
#include <QtCore/QString>

#include <functional>

class QQuickItem;

namespace sq {

class AyahMarkSheet
{
public:
    // Reads the ayah's mark, then opens the sheet (0.62 of the window, 0.45..0.94) over the
    // context. True when the sheet saved or deleted the mark; false when it was dismissed or
    // the context went away first. A mark that cannot be read fails the future and opens
    // nothing: the caller says so.
    static QFuture<bool> show(QQuickItem* context, int surah, int ayah, const QString& title, const QString& text);

    static constexpr double kInitialSize = 0.62;
    static constexpr double kMinSize = 0.45;
    static constexpr double kMaxSize = 0.94;

    // What a reader says when the mark could not be read.
    static QString openFailedToast() { return QStringLiteral("تعذّر فتح العلامة"); }
};

} // namespace sq
