#pragma once

// The reader menu's commands: "overview" opens the overview, "tafsir_under_ayahs" the tafsir
// under the ayahs at the current page's place, every other id goes to the menu's dispatcher
// (ReaderMenuActions.run, with the reader's five operations) with the bars' auto-hide held
// while it runs and started again after it. The screen state composes one. UI thread only.

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <utility>

namespace sq {

class ReaderMenuCommands : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the reader screen")

public:
    // Empty ports do nothing (mounted: counts as mounted).
    struct Ports
    {
        std::function<bool()> mounted;
        std::function<void(bool open)> setOverview;
        std::function<void()> cancelAutoHide;
        std::function<void()> startAutoHide;
        std::function<void()> pauseAutoScroll;
        std::function<int()> currentPage;
        // The menu's dispatcher for every other id. Empty: the view is asked
        // (menuActionRequested), which runs ReaderMenuActions.run at once.
        std::function<void(const QString& id)> runMenuActions;
        // The tafsir under the ayahs: its place on a page as (surah, ayah), and its screen.
        std::function<QFuture<std::optional<std::pair<int, int>>>(int page)> tafsirPlaceOnPage;
        // Empty: the view is asked (tafsirUnderAyahsRequested).
        std::function<void(int surah, int ayah)> openTafsirUnderAyahs;
        // The dispatcher's "recite here" (the menu's "tasmee").
        std::function<void()> reciteHere;
    };

    explicit ReaderMenuCommands(Ports ports, QObject* parent = nullptr);

    // The reader menu's action handler.
    Q_INVOKABLE void runMenuAction(const QString& id);
    // Pauses the auto-scroll, then opens the tafsir under the ayahs at the current page's
    // place (surah and ayah each 1 when missing); completes once it was opened, or not.
    QFuture<void> openTafsirUnderAyahs();
    // The dispatcher's operation (QML).
    Q_INVOKABLE void reciteHere();
    void dispose() { m_disposed = true; }

signals:
    void menuActionRequested(const QString& id);
    void tafsirUnderAyahsRequested(int surah, int ayah);

private:
    bool isMounted() const { return !m_disposed && (!m_ports.mounted || m_ports.mounted()); }

    Ports m_ports;
    bool m_disposed = false;
};

} // namespace sq
