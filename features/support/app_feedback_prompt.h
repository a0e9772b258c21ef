#pragma once

// The application's feedback prompt: the one engine of the run over the installed version,
// the preferences and the home; its sheet over the home in the application's chrome; a quiet
// home also means no guided tour, no recitation sitting registered and no recitation playing,
// loading or buffering; «عندي ملاحظة» opens the support chat with the note's first line in
// the composer. Under test it never starts by itself. UI thread.

#include <QtCore/QFuture>
#include <QtCore/QString>

#include <functional>

class QObject;
class QQuickItem;

namespace sq {

class Clock;
class FeedbackPrompt;
class SupportController;

class AppFeedbackPrompt
{
public:
    AppFeedbackPrompt() = delete;

    static FeedbackPrompt& prompt();
    static void start(QQuickItem* home);
    // The start itself, also under test.
    static void begin(QQuickItem* home);
    // The prompt's part of a quiet home.
    static bool quiet();
    // The support chat over `view` with `text` as the controller's compose draft; the draft is
    // cleared once the chat has closed, and also when it could not open (the failure passes on).
    static QFuture<void> openSupport(QObject* view, const QString& text);
    using ChatOpener = std::function<QFuture<void>(QObject* view)>;
    static QFuture<void> openSupportWith(QFuture<SupportController*> controller, QObject* view, const QString& text,
                                         ChatOpener open);

    // Tests: the clock of the next prompt made, and a fresh prompt and launch.
    static void setClockForTesting(Clock* clock);
    static void resetForTesting();
};

} // namespace sq
