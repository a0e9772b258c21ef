#pragma once

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPromise>

#include <functional>
#include <memory>

namespace sq {

// Runs a pass at a time. A request while a pass runs is folded with every other such request
// into one more pass after it, so two requests close together never interleave their steps
// and the last pass always starts after the newest request. Each request's future finishes
// with the first pass that started after it. UI thread only.
class FoldedPasses : public QObject
{
public:
    using Pass = std::function<QFuture<void>()>;
    explicit FoldedPasses(Pass pass, QObject* parent = nullptr);

    QFuture<void> request();
    bool running() const { return m_running; }

private:
    void start();
    void finished();

    Pass m_pass;
    bool m_running = false;
    std::shared_ptr<QPromise<void>> m_current; // the requests the running pass answers
    std::shared_ptr<QPromise<void>> m_next;    // the requests the pass after it answers
};

} // namespace sq
