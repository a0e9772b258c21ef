#pragma once

// The desktop's reach into the mushaf reader. The reader registers its operations with the
// one process-wide registry, tells it whether it is on screen and withdraws them when it is
// torn down; the Ctrl shortcuts, the reader keys and the sidebar call the registry, which
// passes each command to the newest registered reader or drops it. Also the two flags the
// shell and the reader exchange on the desktop (DesktopReaderFlags). UI thread only.

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QJSEngine;
class QQmlEngine;

namespace sq {

// Whether auto-scroll runs, and its speed level (the reader keeps it within 0..12).
struct ReaderAutoScrollStatus
{
    bool running = false;
    int level = 8;
    bool operator==(const ReaderAutoScrollStatus&) const = default;
};

// The reader's published auto-scroll status; owned by the reader, read by the sidebar.
class ReaderAutoScrollStatusValue : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(int level READ level NOTIFY changed)

public:
    explicit ReaderAutoScrollStatusValue(QObject* parent = nullptr);

    ReaderAutoScrollStatus status() const { return m_status; }
    bool running() const { return m_status.running; }
    int level() const { return m_status.level; }
    // An equal value notifies nobody.
    void setStatus(ReaderAutoScrollStatus status);

signals:
    void changed();

private:
    ReaderAutoScrollStatus m_status;
};

// One reader's operations. Missing members do nothing when called.
struct DesktopReaderHandlers
{
    std::function<void()> zoomIn, zoomOut, zoomReset, nextLeaf, previousLeaf;
    std::function<QFuture<void>()> playCurrentSurah, openAudioDownloads, openReaderSettings;
    // True when it closed something.
    std::function<bool()> dismiss;
    std::function<void()> toggleAutoScroll;
    std::function<void(int step)> changeAutoScrollLevel;
    QPointer<ReaderAutoScrollStatusValue> autoScrollStatus;
    // Optional: steps the playing recitation by a number of ayahs.
    std::function<void(int ayahs)> stepAyah;
};

class DesktopReaderCommands;

// The registering reader's handle. Dispose withdraws the handlers; a disposed handle is
// inert. Destroying it disposes it.
class DesktopCommandRegistration
{
public:
    ~DesktopCommandRegistration();
    DesktopCommandRegistration(const DesktopCommandRegistration&) = delete;
    DesktopCommandRegistration& operator=(const DesktopCommandRegistration&) = delete;

    void setInView(bool inView);
    void dispose();
    bool isDisposed() const { return m_disposed; }

private:
    friend class DesktopReaderCommands;
    DesktopCommandRegistration(DesktopReaderCommands& registry, std::shared_ptr<const DesktopReaderHandlers> handlers);

    DesktopReaderCommands& m_registry;
    std::shared_ptr<const DesktopReaderHandlers> m_handlers;
    bool m_disposed = false;
};

// The registry. Its `changed` signal comes at once outside a frame and once after the frame
// for all the changes made during one. In QML: the singleton DesktopReaderCommands.
class DesktopReaderCommands : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool hasReader READ hasReader NOTIFY changed)
    Q_PROPERTY(bool readerInView READ readerInView NOTIFY changed)
    Q_PROPERTY(sq::ReaderAutoScrollStatusValue* autoScroll READ autoScroll NOTIFY changed)

public:
    static DesktopReaderCommands& instance();
    static DesktopReaderCommands* create(QQmlEngine*, QJSEngine*);

    // The reader counts as on screen until its handle says otherwise.
    std::unique_ptr<DesktopCommandRegistration> registerReader(DesktopReaderHandlers handlers);

    bool hasReader() const { return !m_readers.empty(); }
    bool readerInView() const { return inView() != nullptr; }
    // The active reader's status, or null without a reader.
    ReaderAutoScrollStatusValue* autoScroll() const;

    // Reach the reader only while it is on screen. The zoom commands answer whether a
    // handler took them.
    Q_INVOKABLE bool zoomIn();
    Q_INVOKABLE bool zoomOut();
    Q_INVOKABLE bool zoomReset();
    Q_INVOKABLE void nextLeaf();
    Q_INVOKABLE void previousLeaf();
    Q_INVOKABLE bool dismiss();
    // Reach any registered reader, on screen or not.
    Q_INVOKABLE void toggleAutoScroll();
    Q_INVOKABLE void changeAutoScrollLevel(int step);
    std::optional<QFuture<void>> playCurrentSurah();
    std::optional<QFuture<void>> openAudioDownloads();
    std::optional<QFuture<void>> openReaderSettings();
    Q_INVOKABLE bool stepAyah(int ayahs);

    // QML spellings of the three sheet commands.
    Q_INVOKABLE void requestPlayCurrentSurah() { playCurrentSurah(); }
    Q_INVOKABLE void requestAudioDownloads() { openAudioDownloads(); }
    Q_INVOKABLE void requestReaderSettings() { openReaderSettings(); }

signals:
    void changed();

private:
    friend class DesktopCommandRegistration;
    explicit DesktopReaderCommands(QObject* parent = nullptr);
    const DesktopReaderHandlers* active() const;
    const DesktopReaderHandlers* inView() const;
    void scheduleNotify();

    std::vector<std::shared_ptr<const DesktopReaderHandlers>> m_readers;
    std::vector<const DesktopReaderHandlers*> m_hidden;
    bool m_notifyPending = false;
};

// `desktopSidebarShowsReading` (written by the shell: true while the expanded sidebar shows
// the reading controls) and `desktopSelectionActive` (written by the reader: true while an
// ayah is selected; the shell dims the sidebar). Both start false; equal writes notify
// nobody. In QML: the singleton DesktopReaderFlags.
class DesktopReaderFlags : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool sidebarShowsReading READ sidebarShowsReading NOTIFY sidebarShowsReadingChanged)
    Q_PROPERTY(bool selectionActive READ selectionActive NOTIFY selectionActiveChanged)

public:
    static DesktopReaderFlags& instance();
    static DesktopReaderFlags* create(QQmlEngine*, QJSEngine*);

    bool sidebarShowsReading() const { return m_sidebarShowsReading; }
    void setSidebarShowsReading(bool on);
    bool selectionActive() const { return m_selectionActive; }
    void setSelectionActive(bool on);

signals:
    void sidebarShowsReadingChanged();
    void selectionActiveChanged();

private:
    DesktopReaderFlags() = default;
    bool m_sidebarShowsReading = false;
    bool m_selectionActive = false;
};

} // namespace sq
