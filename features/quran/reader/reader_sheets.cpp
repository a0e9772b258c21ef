/*
 * Opens the reader's sheets and puts the screen back when they close. Each open call checks that
 * the screen is mounted and, where needed, that its service is registered, then goes through
 * bracket(), which lowers the bars, shows the sheet and restores them in a continuation. Without a
 * show port, showSheet() parks a promise under the request's serial and signals the view;
 * sheetClosed() with that serial finishes the promise and so sets the continuation going.
 */
#include "features/quran/reader/reader_sheets.h"

#include "core/async/when_finished.h"
#include "features/quran/chrome/reader_chrome_metrics.h"
#include "features/quran_audio/player/listening_labels.h"

#include <QtQml/QQmlEngine>

#include <algorithm>

namespace sq {

ReaderSheets::ReaderSheets(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
{
}

ReaderSheets::~ReaderSheets()
{
    dispose();
}

// For example, 7 becomes 4 and -1 becomes 0.
int ReaderSheets::clampTab(int tab)
{
    return std::clamp(tab, 0, kLastFahrasTab);
}

double ReaderSheets::heightFactorIn(Kind kind, QSizeF window)
{
    ReaderChromeWindow chrome;
    chrome.size = window;
    switch (kind) {
    case Settings:
        return readerSheetHeightFactor(chrome, kSettingsSmall, kSettingsMedium, kSettingsLarge);
    case Downloads:
        return adaptiveSheetHeightFactor(window, kDownloadsSmall, kDownloadsMedium, kDownloadsLarge);
    case Fahras:
        return adaptiveSheetHeightFactor(window, kFahrasSmall, kFahrasMedium, kFahrasLarge);
    }
    return kSettingsMedium;
}

// QML passes a plain int, so it is clamped into the enum before the cast: 9 counts as Fahras (2).
double ReaderSheets::heightFactor(int kind) const
{
    const QSizeF window = m_ports.window ? m_ports.window() : QSizeF();
    return heightFactorIn(Kind(std::clamp(kind, int(Settings), int(Fahras))), window);
}

QObject* ReaderSheets::downloadController() const
{
    QObject* controller = m_ports.downloadController ? m_ports.downloadController() : nullptr;
    if (controller)
        QQmlEngine::setObjectOwnership(controller, QQmlEngine::CppOwnership);
    return controller;
}

ReaderSheets::Lowered ReaderSheets::lowerForSheet()
{
    if (m_ports.pauseAutoScroll)
        m_ports.pauseAutoScroll();
    return m_ports.lowerBars ? m_ports.lowerBars() : Lowered{};
}

void ReaderSheets::restoreAfterSheet(const Lowered& lowered)
{
    if (isMounted() && m_ports.restoreBars)
        m_ports.restoreBars(lowered);
}

QFuture<void> ReaderSheets::openQuranReaderSettingsSheet()
{
    if (!isMounted())
        return QtFuture::makeReadyFuture();
    if (m_ports.settingsRegistered && !m_ports.settingsRegistered()) {
        // Without the settings there is nothing to show: only the auto-scroll stops.
        if (m_ports.pauseAutoScroll)
            m_ports.pauseAutoScroll();
        return QtFuture::makeReadyFuture();
    }
    return bracket({Settings, 0, 0});
}

QFuture<void> ReaderSheets::openAudioDownloadsSheet()
{
    if (!isMounted())
        return QtFuture::makeReadyFuture();
    if (m_ports.downloadsRegistered && !m_ports.downloadsRegistered()) {
        if (m_ports.pauseAutoScroll)
            m_ports.pauseAutoScroll();
        return QtFuture::makeReadyFuture();
    }
    return bracket({Downloads, 0, 0});
}

QFuture<void> ReaderSheets::openFahrasSheet(int initialTab)
{
    if (!isMounted())
        return QtFuture::makeReadyFuture();
    return bracket({Fahras, clampTab(initialTab), 0});
}

void ReaderSheets::openReaderFahrasAtTab(int tab)
{
    if (!isMounted())
        return;
    if (m_ports.lightHaptic)
        m_ports.lightHaptic();
    openFahrasSheet(clampTab(tab));
}

QFuture<void> ReaderSheets::bracket(Request request)
{
    if (m_ports.pauseAutoScroll)
        m_ports.pauseAutoScroll();
    // The index alone keeps the bars' auto-hide from firing behind it.
    if (request.kind == Fahras && m_ports.cancelAutoHide)
        m_ports.cancelAutoHide();
    const Lowered lowered = m_ports.lowerBars ? m_ports.lowerBars() : Lowered{};
    // Serials start at 1, so the 0 of a fresh Request matches no waiting sheet.
    request.serial = ++m_nextSerial;
    ++m_sheetsOpened;
    ++m_openSheets;
    QFuture<void> shown;
    try {
        shown = showSheet(request);
    } catch (...) {
        // A throw while showing becomes a failed future, so the bars are restored on the same path
        // as for a sheet that fails later.
        shown = QtFuture::makeExceptionalFuture(std::current_exception());
    }
    emit sheetsOpenedChanged();

    // The caller gets a promise of its own rather than the sheet's future, so it completes after
    // the bars are back and the count has dropped.
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    const Kind kind = request.kind;
    whenFinished(this, shown, [done, lowered, kind](ReaderSheets& self, QFuture<void> closed) {
        std::exception_ptr failure;
        try {
            closed.waitForFinished();
        } catch (...) {
            failure = std::current_exception();
        }
        // With the screen gone the restoring is skipped, but the count still drops and the caller
        // is still released.
        if (self.isMounted()) {
            // A changed "reader_keep_awake" takes effect as the settings close.
            if (kind == Settings && self.m_ports.reapplyKeepAwake)
                self.m_ports.reapplyKeepAwake();
            if (self.m_ports.restoreBars)
                self.m_ports.restoreBars(lowered);
        }
        --self.m_openSheets;
        emit self.sheetsOpenedChanged();
        if (failure)
            done->setException(failure);
        done->finish();
    });
    return done->future();
}

QFuture<void> ReaderSheets::showSheet(const Request& request)
{
    if (m_ports.show)
        return m_ports.show(request);
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    // Stored before the signal goes out, so a view that answers within the emit finds its entry.
    m_pending.insert(request.serial, promise);
    emit sheetRequested(request.kind, request.tab, request.serial);
    return promise->future();
}

void ReaderSheets::sheetClosed(int serial, const QString& failure)
{
    // take() removes the entry, so a second close with the same serial, or an unknown serial,
    // finds null and does nothing.
    const std::shared_ptr<QPromise<void>> promise = m_pending.take(serial);
    if (!promise)
        return;
    if (!failure.isEmpty())
        promise->setException(ReaderSheetFailed(failure));
    promise->finish();
}

void ReaderSheets::dispose()
{
    // Set first: isMounted() is then false, so continuations released by the promises below
    // restore nothing. The map is emptied before the loop runs, so a sheetClosed() arriving
    // meanwhile finds no entry.
    m_disposed = true;
    for (const std::shared_ptr<QPromise<void>>& promise : std::exchange(m_pending, {}))
        promise->finish();
}

} // namespace sq
