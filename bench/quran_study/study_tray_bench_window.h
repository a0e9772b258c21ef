#pragma once

// The full tray over one sample ayah of al-Baqarah in a 700 × 900 window, the way the study
// cards' benchmarks open it: loaded once every study section of the sample has answered; a
// tool's card page, a move to it and whether it shows.

#include "bench/quran_tray/tray_bench_window.h"
#include "features/quran/tray/ayah_tray_state.h"

#include <QtCore/QString>

#include <algorithm>

namespace sq::bench {

struct StudyTrayBenchWindow : TrayBenchWindow
{
    bool load(int ayah, const QString& ayahText)
    {
        const QString qml = QStringLiteral(R"(import QtQuick
import Qirfa.Quran.Shared
import Qirfa.Quran.Tray
Window {
    width: 700; height: 900; visible: true
    Rectangle { anchors.fill: parent; color: "#f6efe0" }
    AyahActionCarouselOverlay {
        id: tray
        objectName: "tray"
        anchors.fill: parent
        windowSize: Qt.size(700, 900)
        anchorRect: Qt.rect(324, 274, 52, 52)
        ayahLineRects: [Qt.rect(28, 285, 644, 30)]
        surah: 2; ayah: %1; surahName: "البقرة"
        ayahText: "%2"
    }
})").arg(ayah).arg(ayahText);
        if (!TrayBenchWindow::load(qml.toUtf8().constData(), QSizeF(700, 900), QRectF(28, 285, 644, 30)))
            return false;
        // Every section of the sample loaded.
        auto* state = overlay->property("tray").value<AyahTrayState*>();
        waitFor([&] {
            return std::none_of(kTraySections.begin(), kTraySections.end(),
                                [state](TraySection s) { return state->sectionLoading(s); });
        }, 20000);
        spin(300);
        return true;
    }
    // The card page of a tool (0 when it has none).
    int pageOf(const QString& tool) const
    {
        const QVariantList tools = overlay->property("tools").toList();
        for (int i = 0; i < tools.size(); ++i) {
            if (tools[i].toMap().value(QStringLiteral("name")) == tool)
                return i + 1;
        }
        return 0;
    }
    void moveTo(int page) { QMetaObject::invokeMethod(overlay, "openCard", Q_ARG(int, page)); }
    bool showsPage(int page) const { return overlay->property("cardIndex").toInt() == page; }
};

} // namespace sq::bench
