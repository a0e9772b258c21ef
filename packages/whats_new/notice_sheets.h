#pragma once

// The home notices take turns: each presents its sheet inside `NoticeSheets::hold`, which
// counts the notice sheets open now, and appears only over a quiet home (the application in
// front, the home screen on top, the notice's own test passing). UI thread.

#include "core/async/clock.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QPromise>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QJSEngine;
class QQmlEngine;

namespace sq {

class NoticeSheets : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int openCount READ openCount NOTIFY openCountChanged)

public:
    static NoticeSheets& instance();
    static NoticeSheets* create(QQmlEngine*, QJSEngine*);

    int openCount() const { return m_open; }

    // Counts one open sheet while `show` runs (it presents a sheet and ends when the sheet has
    // closed) and answers what it answered; the count is restored before a failure or a throw
    // of `show` reaches the caller.
    template <class T>
    static QFuture<T> hold(const std::function<QFuture<T>()>& show)
    {
        NoticeSheets& sheets = instance();
        sheets.step(+1);
        QFuture<T> shown;
        try {
            shown = show();
        } catch (...) {
            sheets.step(-1);
            throw;
        }
        auto restore = std::make_shared<bool>(false);
        auto once = [restore] {
            if (!*restore) {
                *restore = true;
                instance().step(-1);
            }
        };
        return shown
            .then(&sheets,
                  [once](QFuture<T> done) {
                      once();
                      if constexpr (std::is_void_v<T>)
                          done.waitForFinished(); // passes a failure on
                      else
                          return done.result();
                  })
            // A sheet dropped unanswered answers as nothing shown.
            .onCanceled(&sheets, [once] {
                once();
                return T();
            });
    }

signals:
    void openCountChanged();

private:
    void step(int by);
    int m_open = 0;
};

// What a notice asks of the home screen it would cover. Each port may be empty: then the
// home counts as mounted, on top, and the application as in front.
struct NoticeHome
{
    std::function<bool()> mounted;
    // No other screen, dialog or sheet lies over the home.
    std::function<bool()> onTop;
    // The application is in front; none while its state was never reported.
    std::function<std::optional<bool>()> active;
};

// The home is mounted, the application in front (or its state unknown), the home on top and
// the extra test holds.
bool noticeScreenQuiet(const NoticeHome& home, const std::function<bool()>& extra = {});

// Tests every 400 ms (the first at once); true at the third quiet test in a row, false when the
// home goes or `limitMs` has passed by the clock. `context` ends the wait (false) when it goes.
QFuture<bool> waitForQuiet(Clock& clock, QObject* context, NoticeHome home, std::function<bool()> extra,
                           qint64 limitMs);

} // namespace sq
