#pragma once

#include "app/startup_sequence.h"
#include "core/async/clock.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <memory>

class QQuickWindow;

namespace sq {

// The application's start-up, in its fixed order (each step finished or awaited before the next
// unless said otherwise): bind the toolkit; the smoke error log; the crash reporter; wait until
// the application's files are readable; on Windows the folder redirection and the SQLite
// library; the media back end (chosen; the first player loads its library); start the printed
// labels (not awaited); the date formats; the interface language and its change effects; the
// local time zone (5 s at most, then "Africa/Tripoli", then UTC); the settings, registered and
// awaited; the printed labels, awaited; the reading-plan reminder hook; the recitation-audio
// services with the audio settings applied; the icon-set licence; the page patch of this launch
// (1200 ms at most); show the root view; the page-patch check in 40 s (not awaited); then, after
// the first frame, the background work (widgets, reminders, the launch notification, account
// sync, support) with its warm-ups at 1.2 s and 2.5 s and its network checks at 20 s, 40 s and
// 45 s. Page patches are off in test mode. In test mode every step is named in StartupTrace.
class AppStartup : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTimeZoneLimitMs = 5000;
    static constexpr int kPagePatchLimitMs = 1200;
    static constexpr qint64 kPagePatchCheckDelayMs = 40'000;
    static constexpr qint64 kPrintedAyahWarmUpMs = 1200;
    static constexpr qint64 kIndexWarmUpMs = 2500;
    static constexpr qint64 kNoteImagesMs = 20'000;
    static constexpr qint64 kWordUpdatesMs = 40'000;
    static constexpr qint64 kWordReportsMs = 45'000;
    // SQ_CRASH_PROBE=qml against a sample sync service: one view error this long after the
    // first frame.
    static constexpr qint64 kCrashProbeMs = 2000;

    // showRootView loads the root view and returns its window (null when it failed).
    explicit AppStartup(std::function<QQuickWindow*()> showRootView, Clock& clock = Clock::system(),
                        QObject* parent = nullptr);
    ~AppStartup() override;

    // Runs the steps once; finishes when the root view is shown and the rest is scheduled.
    QFuture<void> run();

    // The work after the first frame (start-up schedules it on the root view's window).
    void runAfterFirstFrame();

private:
    QList<StartupStep> steps();
    void scheduleAfterFirstFrame();

    std::function<QQuickWindow*()> m_showRootView;
    Clock& m_clock;
    std::unique_ptr<StartupSequence> m_sequence;
    DelayedWork* m_afterFirstFrame = nullptr;
    QPointer<QQuickWindow> m_window;
    QFuture<void> m_printLabels;
    bool m_afterFirstFrameDone = false;
};

} // namespace sq
