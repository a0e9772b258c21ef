// The compile worker "mushaf-svg": a long-lived worker thread with its own memory; requests
// and replies cross by message passing only.

#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"

#include "core/async/message_worker.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>

namespace sq {

namespace {

struct Outcome
{
    QByteArray stream;
    QString failure; // set when the request failed
    bool ok = false;
};

class MushafSvgWorker final : public MushafCompileTransport
{
public:
    void start(Callbacks callbacks) override
    {
        m_callbacks = std::move(callbacks);
        m_worker = std::make_unique<MessageWorker<MushafCompileRequest, Outcome>>(QStringLiteral("mushaf-svg"), [] {
            return [](const MushafCompileRequest& request, const WorkerOutbox&) {
                // Every failure becomes a reply carrying its text: nothing escapes the worker.
                try {
                    return Outcome{runMushafCompileRequest(request), {}, true};
                } catch (...) {
                    return Outcome{{}, exceptionText(std::current_exception()), false};
                }
            };
        });
        QTimer::singleShot(0, &m_context, [this] { m_callbacks.started(); });
    }

    void send(quint64 id, const MushafCompileRequest& request) override
    {
        QPointer<QObject> context(&m_context);
        m_worker->send(request)
            .then(&m_context,
                  [this, context, id](const Outcome& outcome) {
                      if (!context)
                          return;
                      if (outcome.ok)
                          m_callbacks.reply(id, outcome.stream);
                      else
                          m_callbacks.failed(id, outcome.failure);
                  })
            .onFailed(&m_context, [this, context] {
                // Only the worker itself failing lands here ("worker stopped").
                if (context)
                    m_callbacks.error(exceptionText(std::current_exception()));
            });
    }

private:
    Callbacks m_callbacks;
    QObject m_context; // replies are delivered only while the transport lives
    std::unique_ptr<MessageWorker<MushafCompileRequest, Outcome>> m_worker;
};

} // namespace

std::unique_ptr<MushafCompileTransport> makeMushafSvgWorker()
{
    return std::make_unique<MushafSvgWorker>();
}

} // namespace sq
