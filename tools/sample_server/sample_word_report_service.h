#pragma once

// The sample of the maker's word-report service on a loopback server: POST "/api/word-report"
// takes one report whose members have their types (201, or 200 for an id it already holds)
// and refuses any other body with 400. It logs the report's id, page and choice, never more.

#include "tests/support/loopback_http_server.h"

#include <QtCore/QSet>
#include <QtCore/QString>

#include <functional>

namespace sq::sample {

class SampleWordReportService
{
public:
    // Serves on `server` (its fallback); `log` gets one line a request, when set.
    explicit SampleWordReportService(testing::LoopbackHttpServer& server,
                                     std::function<void(const QString&)> log = {});

    testing::HttpReply handle(const testing::HttpRequest& request);
    int received() const { return m_received; }
    const QSet<QString>& ids() const { return m_ids; }

private:
    std::function<void(const QString&)> m_log;
    QSet<QString> m_ids;
    int m_received = 0;
};

} // namespace sq::sample
