#pragma once

// The page picture service's side of the compile worker: requests wait in a queue ordered by
// their distance from the focused page, at most LibyanMushafSvg::kQueueLimit of them (a new one
// past that pushes out the farthest, or the oldest while no page is focused); one is in flight
// at a time. The worker is started on the first request and again after it failed to start,
// erred or exited, and every request it held then fails. Interface thread only.

#include "features/quran/view/widgets/mushaf/internal/pending.h"
#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"

#include <QtCore/QHash>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace sq {

std::unique_ptr<MushafCompileTransport> makeMushafSvgWorker(); // mushaf_svg_worker.cpp

namespace mushaf {

struct QueuedCompile
{
    MushafCompileRequest request;
    std::optional<int> page;
    PendingPtr<QByteArray> result;
};

class CompileQueue
{
public:
    std::function<std::unique_ptr<MushafCompileTransport>()> factory = makeMushafSvgWorker;

    PendingPtr<QByteArray> compile(MushafCompileRequest request, std::optional<int> page);
    void focusOn(int page);
    std::optional<int> focus() const { return m_focus; }
    void pump();
    // The queue's part of the service's figures.
    LibyanMushafSvg::Stats stats() const;
    void reset();

private:
    void sortQueue();
    void dispatch();
    void ensureStarted(std::function<void()> ready, std::function<void(std::exception_ptr)> failed);
    void start();
    void collapse(const MushafPageError& error);
    // Forgets the worker; it is destroyed once the current callback has returned.
    void retire();

    std::deque<QueuedCompile> m_queue;
    QHash<quint64, PendingPtr<QByteArray>> m_waiting;
    std::unique_ptr<MushafCompileTransport> m_port;
    MushafCompileTransport* m_startingPort = nullptr; // the port while its start is under way
    PendingPtr<Done> m_starting;
    int m_inFlight = 0;
    std::optional<int> m_inFlightPage;
    quint64 m_nextId = 0;
    quint64 m_generation = 0;
    std::optional<int> m_focus;
    int m_starts = 0;
};

} // namespace mushaf
} // namespace sq
