#pragma once

// The sheets the reader opens itself: the reader settings, the recitation downloads and the
// index (fahras), each inside one bracket: the auto-scroll paused, the bars recorded and
// lowered, the sheet shown and waited for, then (also when showing it failed) keep-awake
// applied again after the settings sheet and the bars put back exactly as they were; a
// failure then passes on. The saved-pages sheet lowers and restores the bars through the same
// two halves (lowerForSheet, restoreAfterSheet). The view shows what `sheetRequested` names
// and reports its end through `sheetClosed`; tests give a `show` port instead. The screen
// state composes one. UI thread only.

#include "core/platform/error.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPromise>
#include <QtCore/QSizeF>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace sq {

// A sheet that could not be shown (the view's message).
SQ_DECLARE_ERROR(ReaderSheetFailed);

class ReaderSheets : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the reader screen")
    Q_PROPERTY(int sheetsOpened READ sheetsOpened NOTIFY sheetsOpenedChanged)
    Q_PROPERTY(int openSheets READ openSheets NOTIFY sheetsOpenedChanged)

public:
    enum Kind { Settings, Downloads, Fahras };
    Q_ENUM(Kind)

    // Index tabs: 0 surahs, 1 naqzas, 2 juz, 3 hizbs, 4 thumuns.
    static constexpr int kLastFahrasTab = 4;
    // Height factors for a short, a medium and a tall window.
    static constexpr double kSettingsSmall = 0.84, kSettingsMedium = 0.78, kSettingsLarge = 0.74;
    static constexpr double kDownloadsSmall = 0.92, kDownloadsMedium = 0.86, kDownloadsLarge = 0.82;
    static constexpr double kFahrasSmall = 0.95, kFahrasMedium = 0.92, kFahrasLarge = 0.9;

    struct Request
    {
        Kind kind = Settings;
        // The index's first tab (0..4).
        int tab = 0;
        int serial = 0;
    };

    // What the bars were before a sheet lowered them.
    struct Lowered
    {
        bool controlsVisible = false;
        bool pageChromeVisible = false;
    };

    // Empty ports do nothing (mounted: counts as mounted; the two services: registered).
    struct Ports
    {
        std::function<bool()> mounted;
        std::function<void()> pauseAutoScroll;
        std::function<void()> cancelAutoHide;
        // Records the bars and hides them for a sheet.
        std::function<Lowered()> lowerBars;
        std::function<void(const Lowered&)> restoreBars;
        // Keep-awake follows "reader_keep_awake" again.
        std::function<void()> reapplyKeepAwake;
        std::function<bool()> settingsRegistered;
        std::function<bool()> downloadsRegistered;
        // The window the height factors are measured on.
        std::function<QSizeF()> window;
        std::function<void()> lightHaptic;
        // Shows the sheet and completes when it has closed, failing when it could not be
        // shown. Empty: the view is asked (sheetRequested) and answers with sheetClosed.
        std::function<QFuture<void>(const Request&)> show;
        // The downloads sheet's play action (a surah number), and its download controller.
        std::function<void(int surah)> playSurahFromDownloads;
        std::function<QObject*()> downloadController;
    };

    explicit ReaderSheets(Ports ports, QObject* parent = nullptr);
    ~ReaderSheets() override;

    // Each completes when its sheet has closed.
    QFuture<void> openQuranReaderSettingsSheet();
    QFuture<void> openAudioDownloadsSheet();
    QFuture<void> openFahrasSheet(int initialTab = 0);
    // A light haptic, then the index at the tab (clamped to 0..4).
    Q_INVOKABLE void openReaderFahrasAtTab(int tab);
    // QML spellings.
    Q_INVOKABLE void openSettings() { openQuranReaderSettingsSheet(); }
    Q_INVOKABLE void openDownloads() { openAudioDownloadsSheet(); }
    // The downloads sheet's download controller (null without one) and play action. The
    // registry keeps owning it: QML would otherwise take an unparented object it is handed.
    Q_INVOKABLE QObject* downloadController() const;
    Q_INVOKABLE void playFromDownloads(int surah)
    {
        if (isMounted() && m_ports.playSurahFromDownloads)
            m_ports.playSurahFromDownloads(surah);
    }

    // The bracket's halves for a sheet shown elsewhere: the auto-scroll paused, the bars
    // recorded and lowered; and the bars put back (nothing once the screen has gone).
    Lowered lowerForSheet();
    void restoreAfterSheet(const Lowered& lowered);

    // The height fraction of the kind's sheet in the window as it is now.
    Q_INVOKABLE double heightFactor(int kind) const;
    static double heightFactorIn(Kind kind, QSizeF window);
    static int clampTab(int tab);

    // The view's answer to sheetRequested: the sheet closed, or (a message) it failed.
    Q_INVOKABLE void sheetClosed(int serial, const QString& failure = QString());
    // The screen goes: every waiting caller is let go; nothing is restored.
    void dispose();

    int sheetsOpened() const { return m_sheetsOpened; }
    // Sheets shown and not yet closed with their bars put back.
    int openSheets() const { return m_openSheets; }

signals:
    void sheetRequested(int kind, int tab, int serial);
    void sheetsOpenedChanged();

private:
    bool isMounted() const { return !m_disposed && (!m_ports.mounted || m_ports.mounted()); }
    QFuture<void> bracket(Request request);
    QFuture<void> showSheet(const Request& request);

    Ports m_ports;
    bool m_disposed = false;
    int m_nextSerial = 0;
    int m_sheetsOpened = 0;
    int m_openSheets = 0;
    QHash<int, std::shared_ptr<QPromise<void>>> m_pending;
};

} // namespace sq
