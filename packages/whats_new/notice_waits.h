#pragma once

// The bounded waits of the home notices, on a `Clock` so tests drive them by hand: a pause,
// and a wait for a future's answer that gives up at a limit. UI thread.

#include "core/async/clock.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>

#include <memory>
#include <optional>

namespace sq {

// Ends `ms` from now (at once when `ms` is not positive); never when `context` goes first.
QFuture<void> noticePause(Clock& clock, QObject* context, qint64 ms);
// The answer of `answer`, or none when `limitMs` passes first or it fails.
QFuture<std::optional<bool>> noticeAnswerWithin(Clock& clock, QObject* context, QFuture<bool> answer, qint64 limitMs);

// Holds a notice's mark (checking, offering, presenting) for the life of a scope, however the
// scope ends; nothing is touched once the notice has gone (`alive` false).
class NoticeMark
{
public:
    NoticeMark(bool& mark, std::shared_ptr<const bool> alive)
        : m_mark(mark)
        , m_alive(std::move(alive))
    {
        m_mark = true;
    }
    ~NoticeMark()
    {
        if (*m_alive)
            m_mark = false;
    }
    NoticeMark(const NoticeMark&) = delete;
    NoticeMark& operator=(const NoticeMark&) = delete;

private:
    bool& m_mark;
    std::shared_ptr<const bool> m_alive;
};

} // namespace sq
