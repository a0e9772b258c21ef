#pragma once

// The release notes' test screen (SQ_GALLERY=notices in test mode): the application's sheet
// over a plain window, on the packaged catalogue. SQ_GALLERY_NOTICE names the view: "whats_new"
// (the newest release the installed version covers, with the archive button), "archive" (every
// release) or "archive_empty" (no releases at all), and the other notices' sheets over the
// sample service's samples: "update", "update_required", "broadcast" (no button, the app icon)
// and "broadcast_button" (its route button and «إغلاق»), "feedback" (the question) and
// "feedback_thanks" (the thank-you view). SQ_GALLERY_DARK=1 gives the dark palette.

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace sq {

class WhatsNewGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit WhatsNewGallery(QObject* parent = nullptr);

    // The palette SQ_GALLERY_DARK asks for; before the window loads.
    static void prepare();
    static QStringList notices();

    // Opens the view `notice` names (SQ_GALLERY_NOTICE when empty) over `view`.
    Q_INVOKABLE void show(QQuickItem* view, const QString& notice = {});
};

} // namespace sq
