#pragma once

// A bench's window holding the tray (its QML given as text, its tray item named "tray") with
// the room the window plans for it, and the frame timing the tray benches share: each frame
// from the end of its animation step to its swapped buffer.

#include "bench/quran_tray/tray_bench_room.h"
#include "bench/support/qml_text_window.h"
#include "bench/support/wait_for.h"

#include <QtCore/QElapsedTimer>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>

namespace sq::bench {

struct TrayBenchWindow : QmlTextWindow
{
    QQuickItem* tray = nullptr;
    QObject* overlay = nullptr;

    // Made from `qml`, the room planned for the ayah's `line` in a window of `size`; true once
    // the tray has sprung in.
    bool load(const char* qml, QSizeF size, QRectF line)
    {
        if (!loadWindow(qml))
            return false;
        tray = window->findChild<QQuickItem*>(QStringLiteral("tray"));
        const QRectF anchor(line.center().x() - 26, line.center().y() - 26, 52, 52);
        if (!planTrayRoom(tray, size, {QVariant(line)}, anchor))
            return false;
        overlay = tray->property("overlay").value<QObject*>();
        waitFor([&] { return tray->property("presence").toDouble() >= 1; }, 5000);
        spin(300);
        return true;
    }
};

// The mean time of the frames drawn while `busy` holds; their count in `frames`, the longest
// kept in `longest` when given.
template <class Busy>
double meanTrayFrameSeconds(QQuickWindow* window, Busy busy, int& frames, double* longest = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    qint64 stepAt = -1;
    qint64 total = 0;
    frames = 0;
    const auto a = QObject::connect(window, &QQuickWindow::afterAnimating, window, [&] { stepAt = clock.nsecsElapsed(); });
    const auto s = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (stepAt >= 0) {
            const qint64 frame = clock.nsecsElapsed() - stepAt;
            total += frame;
            if (longest)
                *longest = std::max(*longest, double(frame) / 1e9);
            ++frames;
            stepAt = -1;
        }
    });
    waitFor([&] { return !busy(); }, 5000);
    QObject::disconnect(a);
    QObject::disconnect(s);
    return frames > 0 ? double(total) / 1e9 / frames : 0;
}

} // namespace sq::bench
