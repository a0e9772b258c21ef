#pragma once

// The reader screen's side of the leaves' selections: which leaf holds an open tray and on
// which page, how many trays have opened, the trays-closed counter every leaf follows, the
// desktop's selection flag, and the user's ayah marks shared with every leaf. It also offers
// what the ayah actions call on the screen (saving the page, starting a recitation check,
// recitation following and the audio downloads sheet). The screen composes one and reacts
// to `pageTrayOpenChanged` (bars, pager). UI thread only.

#include "core/kit/toast_queue.h"
#include "data/quran_notes/ayah_mark.h"
#include "features/tasmee/sitting/tasmee_unavailable.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace sq {

class ReaderSelection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the reader screen")
    Q_PROPERTY(bool pageTrayOpen READ pageTrayOpen NOTIFY pageTrayOpenChanged)
    Q_PROPERTY(int trayPage READ trayPage NOTIFY trayPageChanged)
    Q_PROPERTY(int trayOpenings READ trayOpenings NOTIFY trayOpeningsChanged)
    Q_PROPERTY(int trayCloseRequests READ trayCloseRequests NOTIFY trayCloseRequestsChanged)

public:
    static QString tasmeeUnavailableToast() { return tasmeeUnavailableText(); }

    struct Ports
    {
        std::function<bool()> isDesktop;
        std::function<void(const ToastRequest&)> toast;
        // The screen's auto-scroll pauses when a tray opens.
        std::function<void()> pauseAutoScroll;
        // The marks of the shared notes store; an empty map when it cannot be read.
        std::function<QFuture<QHash<QString, AyahMark>>()> loadMarks;
        // The screen's saved pages (ReaderPageBookmarks); empty: the page-bookmark store.
        std::function<QFuture<void>(int page)> markPageBookmarked;
        // The screen's recitation check of an ayah onwards; empty: the toast at once.
        std::function<void(int surah, int ayah)> startTasmeeForAyah;
    };

    explicit ReaderSelection(Ports ports, QObject* parent = nullptr);

    bool pageTrayOpen() const { return m_pageTrayOpen; }
    int trayPage() const { return m_trayPage.value_or(0); }
    const std::optional<int>& trayPageIfAny() const { return m_trayPage; }
    int trayOpenings() const { return m_trayOpenings; }
    int trayCloseRequests() const { return m_trayCloseRequests; }
    const QHash<QString, AyahMark>& ayahMarks() const { return m_ayahMarks; }

    // The leaves' selection receiver.
    void selectionChanged(int page, bool active);
    // A tray opens: counted when no leaf's tray was open and no tray host was kept.
    void noteTrayOpening();
    // The page whose leaf holds the open tray (another leaf's closing leaves it).
    void noteTrayPage(int page, bool open);
    // Whether the screen keeps a tray host (ReaderTrayHosts sets it).
    void setTrayHostsPresent(std::function<bool()> present) { m_trayHostsPresent = std::move(present); }
    // A page turn by the pager: the open tray's flag goes (the leaf drops its selection).
    void clearForPageTurn();
    // Every leaf with a selection drops it.
    Q_INVOKABLE void closeTrays();
    QFuture<void> loadAyahMarks();

    // What the ayah actions call.
    Q_INVOKABLE QFuture<void> markPageBookmarked(int page);
    Q_INVOKABLE void startTasmeeForAyah(int surah, int ayah);
    // The recitation about to start is followed afresh (the screen forgets the followed ayah).
    Q_INVOKABLE void followNewRecitation()
    {
        ++m_followResets;
        emit followNewRecitationAsked();
    }
    // The listening set-up (the screen opens the selected voice's page in its place).
    Q_INVOKABLE void openAudioDownloadsSheet()
    {
        ++m_downloadsSheets;
        emit audioDownloadsSheetAsked();
    }
    int followResets() const { return m_followResets; }
    int downloadsSheets() const { return m_downloadsSheets; }

    // A tray handed to the leaf of a page (the tray walk's hand-over): the leaf of that page
    // takes it once its regions are loaded and selects the ayah; `wordPositions` (positions
    // in the ayah) then become its selected words.
    struct HandedTray
    {
        int page = 0;
        int surah = 0;
        int ayah = 0;
        QList<int> wordPositions;
    };
    void handTo(HandedTray tray);
    const std::optional<HandedTray>& handed() const { return m_handed; }
    // The handed tray when it names the page (and it is taken), else none.
    std::optional<HandedTray> takeHanded(int page);

signals:
    void handedChanged();
    void pageTrayOpenChanged(bool open);
    void trayPageChanged();
    void trayOpeningsChanged();
    void followNewRecitationAsked();
    void audioDownloadsSheetAsked();
    void trayCloseRequestsChanged();
    void ayahMarksChanged();

private:
    void setPageTrayOpen(bool open);

    Ports m_ports;
    std::function<bool()> m_trayHostsPresent;
    bool m_pageTrayOpen = false;
    std::optional<int> m_trayPage;
    int m_trayOpenings = 0;
    int m_trayCloseRequests = 0;
    QHash<QString, AyahMark> m_ayahMarks;
    quint64 m_marksGeneration = 0;
    std::optional<HandedTray> m_handed;
    int m_followResets = 0;
    int m_downloadsSheets = 0;
};

} // namespace sq
