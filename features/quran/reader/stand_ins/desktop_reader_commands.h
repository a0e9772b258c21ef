#pragma once

// Stand-in for the shell's desktop command registry: the reader registers its operations
// here and the keyboard and sidebar reach the newest reader on screen through it. Only the
// commands the reader's keys need (leaf turns, dismiss) and the in-view bookkeeping; the
// shell's room replaces it with the full registry.

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

class QJSEngine;
class QQmlEngine;

namespace sq {

struct ReaderAutoScrollStatus
{
    bool running = false;
    int level = 8;
    bool operator==(const ReaderAutoScrollStatus&) const = default;
};

// The reader's published auto-scroll status; owned by the reader.
class ReaderAutoScrollStatusValue : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(int level READ level NOTIFY changed)

public:
    using QObject::QObject;

    ReaderAutoScrollStatus status() const { return m_status; }
    bool running() const { return m_status.running; }
    int level() const { return m_status.level; }
    // An equal value notifies nobody.
    void setStatus(ReaderAutoScrollStatus status)
    {
        if (status == m_status)
            return;
        m_status = status;
        emit changed();
    }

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
    std::function<void(int ayahs)> stepAyah;
};

class DesktopCommandRegistration
{
public:
    explicit DesktopCommandRegistration(std::shared_ptr<DesktopReaderHandlers> handlers);
    ~DesktopCommandRegistration();
    DesktopCommandRegistration(const DesktopCommandRegistration&) = delete;
    DesktopCommandRegistration& operator=(const DesktopCommandRegistration&) = delete;

    void setInView(bool inView);
    void dispose();
    bool isDisposed() const { return m_disposed; }

private:
    std::shared_ptr<DesktopReaderHandlers> m_handlers;
    bool m_disposed = false;
};

// QML (test screens): DesktopReaderCommands.nextLeaf() and the others.
class DesktopReaderCommands : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool hasReader READ hasReader NOTIFY changed)
    Q_PROPERTY(bool readerInView READ readerInView NOTIFY changed)

public:
    static DesktopReaderCommands& instance();
    static DesktopReaderCommands* create(QQmlEngine*, QJSEngine*);

    std::unique_ptr<DesktopCommandRegistration> registerReader(DesktopReaderHandlers handlers);

    bool hasReader() const { return !m_readers.empty(); }
    bool readerInView() const;

    Q_INVOKABLE void zoomIn();
    Q_INVOKABLE void zoomOut();
    Q_INVOKABLE void zoomReset();
    Q_INVOKABLE void nextLeaf();
    Q_INVOKABLE void previousLeaf();
    Q_INVOKABLE bool dismiss();

signals:
    void changed();

private:
    friend class DesktopCommandRegistration;
    explicit DesktopReaderCommands(QObject* parent = nullptr);
    const DesktopReaderHandlers* inView() const;

    std::vector<std::shared_ptr<DesktopReaderHandlers>> m_readers;
    std::vector<const DesktopReaderHandlers*> m_hidden;
};

// The two flags the shell and the reader pass on the desktop.
class DesktopReaderFlags : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool sidebarShowsReading READ sidebarShowsReading NOTIFY sidebarShowsReadingChanged)
    Q_PROPERTY(bool selectionActive READ selectionActive NOTIFY selectionActiveChanged)

public:
    static DesktopReaderFlags& instance();

    bool sidebarShowsReading() const { return m_sidebarShowsReading; }
    void setSidebarShowsReading(bool on);
    bool selectionActive() const { return m_selectionActive; }
    void setSelectionActive(bool on);

signals:
    void sidebarShowsReadingChanged();
    void selectionActiveChanged();

private:
    bool m_sidebarShowsReading = false;
    bool m_selectionActive = false;
};

} // namespace sq
