// The compile worker "mushaf-svg": a long-lived worker thread with its own memory; requests
// and replies cross by message passing only.

#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"

#include "core/async/message_worker.h"
#include "core/async/when_finished.h"
#include "packages/mushaf_share/inflate.h"
#include "packages/mushaf_share/page_compile.h"
#include "packages/vector_stream/vector_stream_decoder.h"
#include "packages/vector_stream/vector_stream_pack.h"

#include <QtCore/QTimer>

namespace sq {

QByteArray runMushafCompileRequest(const MushafCompileRequest& request)
{
    // Bytes still being read are waited for here (a failed read throws its error).
    const QByteArray bytes = request.bytes.isEmpty() && request.pendingBytes.isValid() ? request.pendingBytes.result() : request.bytes;
    if (!request.prebuilt)
        return compileMushafPage(bytes, request.assetPath);
    QByteArray stream = inflatePageBytes(bytes);
    // Stored packed; a stream stored as it stands (a page patch's own) is taken as well.
    if (isPackedVectorStream(stream))
        stream = unpackVectorStream(stream, kMushafPageInflateCap);
    // A damaged precompiled stream fails here, in the worker, so the page is compiled from
    // its SVG instead of failing every decode.
    struct Check final : VectorStreamListener
    {
        void onSize(QSizeF) override {}
        void onPaint(quint32, const VectorPaint&) override {}
        void onPathStart(quint32, Qt::FillRule) override {}
        void onPathMoveTo(QPointF) override {}
        void onPathLineTo(QPointF) override {}
        void onPathCubicTo(QPointF, QPointF, QPointF) override {}
        void onPathClose() override {}
        void onPathEnd() override {}
        void onDrawPath(quint32, quint32) override {}
        void onImage(quint32, QByteArrayView) override {}
        void onDrawImage(quint32, const QRectF&, const QTransform&) override {}
    } check;
    decodeVectorStream(stream, check);
    return stream;
}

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
        // The reply ends on the worker's thread; a watcher that is the context's child takes it
        // to this thread, and goes with the transport (then(context) would check the context
        // from the worker's thread while this one may be destroying it).
        whenResult(
            &m_context, m_worker->send(request),
            [this, id](const Outcome& outcome) {
                if (outcome.ok)
                    m_callbacks.reply(id, outcome.stream);
                else
                    m_callbacks.failed(id, outcome.failure);
            },
            [this] {
                // Only the worker itself failing lands here ("worker stopped").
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
