#pragma once

// The full tray over one sample ayah of al-Baqarah in a 700 × 900 window, the way the study
// cards' benchmarks open it: loaded once every study section of the sample has answered; a
// tool's card page, a move to it and whether it shows; the timed runs the benchmarks share
// (the idle frame, the move onto a card, a scroll through one).

#include "bench/quran_tray/tray_bench_window.h"
#include "features/quran/tray/ayah_tray_state.h"

#include <QtCore/QString>
#include <QtQuick/QQuickItem>

#include <benchmark/benchmark.h>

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
    // The first visible item of that name in the window's item tree (a list's delegates
    // included), and the nearest Flickable above it.
    static QQuickItem* shown(QQuickItem* item, const QString& name)
    {
        if (!item || !item->isVisible())
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (QQuickItem* child : item->childItems()) {
            if (QQuickItem* found = shown(child, name))
                return found;
        }
        return nullptr;
    }
    QQuickItem* scrollOf(const QString& name) const
    {
        for (QQuickItem* item = shown(window->contentItem(), name); item; item = item->parentItem()) {
            if (item->inherits("QQuickFlickable"))
                return item;
        }
        return nullptr;
    }
    void moveTo(int page) { QMetaObject::invokeMethod(overlay, "openCard", Q_ARG(int, page)); }
    bool showsPage(int page) const { return overlay->property("cardIndex").toInt() == page; }

    // The anchor: one frame of the tray drawn again (nudged) per iteration.
    void runIdleFrames(benchmark::State& state)
    {
        bool nudged = false;
        double longest = 0;
        for (auto _ : state) {
            bool swapped = false;
            nudged = !nudged;
            tray->setOpacity(nudged ? 0.999 : 1.0);
            int frames = 0;
            const auto c = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { swapped = true; });
            window->requestUpdate();
            state.SetIterationTime(meanTrayFrameSeconds(window, [&] { return !swapped; }, frames, &longest));
            QObject::disconnect(c);
        }
        tray->setOpacity(1.0);
        state.counters["longest_ms"] = longest * 1000;
    }
    // The frames of the move from the tools card onto `page`; back untimed.
    void runOpenFrames(benchmark::State& state, int page)
    {
        double longest = 0;
        for (auto _ : state) {
            int frames = 0;
            moveTo(page);
            state.SetIterationTime(meanTrayFrameSeconds(window, [&] { return !showsPage(page); }, frames, &longest));
            state.PauseTiming();
            moveTo(0);
            waitFor([&] { return showsPage(0); }, 5000);
            spin(350);
            state.ResumeTiming();
        }
        state.counters["longest_ms"] = longest * 1000;
    }
    // `steps` frames of a scroll down `scroll`, `step` px a frame, from its top.
    void runScrollFrames(benchmark::State& state, QQuickItem* scroll, int steps, double step)
    {
        double longest = 0;
        for (auto _ : state) {
            int done = 0;
            int frames = 0;
            scroll->setProperty("contentY", 0.0);
            spin(50);
            const auto c = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
                if (done < steps) {
                    ++done;
                    scroll->setProperty("contentY", step * done);
                }
            });
            scroll->setProperty("contentY", 1.0);
            state.SetIterationTime(meanTrayFrameSeconds(window, [&] { return done < steps; }, frames, &longest));
            QObject::disconnect(c);
        }
        state.counters["longest_ms"] = longest * 1000;
    }
};

} // namespace sq::bench
