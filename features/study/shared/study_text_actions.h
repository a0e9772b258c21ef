#pragma once

// Copy and share of a full-screen study reader's text. Copy puts the text on the clipboard
// and asks for the toast "تم النسخ"; share hands it to the system share anchored at the
// screen and waits for it (a second share while one is open does nothing); where the share
// only copied the text (this desktop), the toast says so. Nothing is asked of a screen that
// has gone meanwhile: the object is the screen's own.

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace sq {

class StudyTextActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool sharing READ sharing NOTIFY sharingChanged)

public:
    static constexpr auto kCopiedToast = "تم النسخ";

    using QObject::QObject;

    bool sharing() const { return m_sharing; }

    Q_INVOKABLE void copy(const QString& text);
    // `anchor`: the screen; the share sheet points at its rectangle in the window.
    Q_INVOKABLE bool share(const QString& text, const QString& subject, QQuickItem* anchor);

signals:
    // The icon is a kit glyph name ("copy").
    void toast(const QString& text, const QString& icon);
    void sharingChanged();

private:
    bool m_sharing = false;
};

} // namespace sq
