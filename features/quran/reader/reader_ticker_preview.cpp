/*
 * Keeps a page header in step with the page the ticker points at. A changed page goes through
 * setPreviewPage() to sync(), which shows what peek knows at once, asks resolve when it knows
 * nothing, and restarts the warm-up timer. Clearing the page clears the header.
 */
#include "features/quran/reader/reader_ticker_preview.h"

#include "core/async/when_finished.h"

namespace sq {

ReaderTickerPreview::ReaderTickerPreview(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
    , m_clock(m_ports.clock ? *m_ports.clock : Clock::system())
{
}

void ReaderTickerPreview::setPreviewPageValue(const QVariant& page)
{
    bool ok = false;
    // An invalid, null or non-numeric value leaves ok false and clears the preview.
    const int n = page.isValid() && !page.isNull() ? page.toInt(&ok) : 0;
    setPreviewPage(ok ? std::optional<int>(n) : std::nullopt);
}

void ReaderTickerPreview::setPreviewPage(std::optional<int> page)
{
    if (page == m_page)
        return;
    m_page = page;
    emit previewPageChanged();
    sync();
}

void ReaderTickerPreview::setChrome(std::optional<MushafPageChrome> chrome)
{
    if (chrome == m_chrome)
        return;
    m_chrome = std::move(chrome);
    emit chromeChanged();
}

void ReaderTickerPreview::sync()
{
    m_warmTimer.cancel();
    if (!m_page) {
        setChrome(std::nullopt);
        return;
    }
    const int page = *m_page;
    setChrome(m_ports.peek ? m_ports.peek(page) : std::nullopt);
    if (!m_chrome && m_ports.resolve) {
        // The page alone would not tell two requests apart when the ticker leaves a page and comes
        // back; the number does, so just the latest answer counts.
        const quint64 request = ++m_request;
        whenFinished(this, m_ports.resolve(page), [request, page](ReaderTickerPreview& self, QFuture<MushafPageChrome> done) {
            if (!self.isMounted() || request != self.m_request || self.m_page != page)
                return;
            try {
                done.waitForFinished();
            } catch (...) {
                return;
            }
            if (done.resultCount())
                self.setChrome(done.result());
        });
    }
    m_warmTimer = m_clock.singleShot(kWarmDelayMs, this, [this, page] {
        if (isMounted() && m_page == page && m_ports.warm)
            m_ports.warm(page);
    });
}

void ReaderTickerPreview::dispose()
{
    m_disposed = true;
    ++m_request;
    m_warmTimer.cancel();
}

} // namespace sq
