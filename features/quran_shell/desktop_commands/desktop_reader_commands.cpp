/*
 * Passes desktop commands to the mushaf reader that registered last. Each registration is a shared
 * set of handlers in m_readers, newest at the back, and m_hidden lists by address those that are
 * off screen. A command looks its reader up through inView() or active() and calls the handler if
 * there is one. Registering, hiding, showing and withdrawing all end in scheduleNotify(), which
 * emits at once or, in the middle of a frame, leaves one emission to FramePhase. The handlers'
 * address is a registration's identity, so both lists must drop it together.
 */
#include "features/quran_shell/desktop_commands/desktop_reader_commands.h"

#include "features/quran_shell/desktop_commands/frame_phase.h"

#include <QtQml/QQmlEngine>

#include <algorithm>

namespace sq {

ReaderAutoScrollStatusValue::ReaderAutoScrollStatusValue(QObject* parent)
    : QObject(parent)
{
}

void ReaderAutoScrollStatusValue::setStatus(ReaderAutoScrollStatus status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit changed();
}

DesktopCommandRegistration::DesktopCommandRegistration(DesktopReaderCommands& registry,
                                                       std::shared_ptr<const DesktopReaderHandlers> handlers)
    : m_registry(registry)
    , m_handlers(std::move(handlers))
{
}

DesktopCommandRegistration::~DesktopCommandRegistration()
{
    dispose();
}

// Keeps each address in m_hidden at most once and notifies only when the list really changes. An
// older reader can be marked too; the mark takes effect when that reader becomes the active one.
void DesktopCommandRegistration::setInView(bool inView)
{
    if (m_disposed)
        return;
    auto& hidden = m_registry.m_hidden;
    const auto it = std::find(hidden.begin(), hidden.end(), m_handlers.get());
    if (inView && it != hidden.end()) {
        hidden.erase(it);
        m_registry.scheduleNotify();
    } else if (!inView && it == hidden.end()) {
        hidden.push_back(m_handlers.get());
        m_registry.scheduleNotify();
    }
}

void DesktopCommandRegistration::dispose()
{
    if (m_disposed)
        return;
    // Set before anything else, so a second call, or the destructor after an explicit dispose,
    // returns at once.
    m_disposed = true;
    // The address must not stay behind: a later registration allocated at the same place would
    // start out hidden.
    std::erase(m_registry.m_hidden, m_handlers.get());
    // Matches by pointer, so it removes this registration wherever it stands. If it was the
    // newest, the one before it becomes active.
    if (std::erase(m_registry.m_readers, m_handlers) > 0)
        m_registry.scheduleNotify();
}

DesktopReaderCommands::DesktopReaderCommands(QObject* parent)
    : QObject(parent)
{
}

DesktopReaderCommands& DesktopReaderCommands::instance()
{
    // Allocated once and not deleted, so it can still be used while other static objects are being
    // destroyed.
    static DesktopReaderCommands* registry = new DesktopReaderCommands;
    return *registry;
}

DesktopReaderCommands* DesktopReaderCommands::create(QQmlEngine*, QJSEngine*)
{
    // Without this the QML engine would take ownership of the singleton and delete it along with
    // itself, though C++ callers go on using it.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

std::unique_ptr<DesktopCommandRegistration> DesktopReaderCommands::registerReader(DesktopReaderHandlers handlers)
{
    auto shared = std::make_shared<const DesktopReaderHandlers>(std::move(handlers));
    m_readers.push_back(shared);
    scheduleNotify();
    // The constructor is private and open to this class as a friend, which std::make_unique is
    // not.
    return std::unique_ptr<DesktopCommandRegistration>(new DesktopCommandRegistration(*this, shared));
}

// Two registrations and one hide within a frame give one emission: the first queues it, the others
// find m_notifyPending set and return.
void DesktopReaderCommands::scheduleNotify()
{
    FramePhase& phase = FramePhase::instance();
    if (!phase.midFrame()) {
        emit changed();
        return;
    }
    if (m_notifyPending)
        return;
    m_notifyPending = true;
    phase.afterFrame(this, [this] {
        // Cleared before the emission, so a listener that starts another frame and changes the
        // registry there can queue a new one.
        m_notifyPending = false;
        emit changed();
    });
}

const DesktopReaderHandlers* DesktopReaderCommands::active() const
{
    return m_readers.empty() ? nullptr : m_readers.back().get();
}

// Looks at the newest reader only. When that one is hidden the answer is null, even if an older
// reader is on screen.
const DesktopReaderHandlers* DesktopReaderCommands::inView() const
{
    const DesktopReaderHandlers* reader = active();
    if (!reader || std::find(m_hidden.begin(), m_hidden.end(), reader) != m_hidden.end())
        return nullptr;
    return reader;
}

ReaderAutoScrollStatusValue* DesktopReaderCommands::autoScroll() const
{
    const DesktopReaderHandlers* reader = active();
    // Also null when the reader set no status object or that object has been destroyed, since the
    // QPointer clears itself.
    return reader ? reader->autoScrollStatus.data() : nullptr;
}

namespace {

// Calling an empty std::function throws, so a handler that was not set is skipped.
void call(const std::function<void()>& fn)
{
    if (fn)
        fn();
}

// Whether the reader had the handler to call.
bool callHandled(const DesktopReaderHandlers* reader, std::function<void()> DesktopReaderHandlers::*member)
{
    if (!reader || !(reader->*member))
        return false;
    (reader->*member)();
    return true;
}

// The result tells two cases apart: nullopt means there is no reader at all, while a finished
// future means the reader lacks this handler.
std::optional<QFuture<void>> callAsync(const DesktopReaderHandlers* reader,
                                       std::function<QFuture<void>()> DesktopReaderHandlers::*member)
{
    if (!reader)
        return std::nullopt;
    const auto& fn = reader->*member;
    return fn ? fn() : QtFuture::makeReadyFuture();
}

} // namespace

bool DesktopReaderCommands::zoomIn()
{
    return callHandled(inView(), &DesktopReaderHandlers::zoomIn);
}

bool DesktopReaderCommands::zoomOut()
{
    return callHandled(inView(), &DesktopReaderHandlers::zoomOut);
}

bool DesktopReaderCommands::zoomReset()
{
    return callHandled(inView(), &DesktopReaderHandlers::zoomReset);
}

void DesktopReaderCommands::nextLeaf()
{
    if (auto* r = inView())
        call(r->nextLeaf);
}

void DesktopReaderCommands::previousLeaf()
{
    if (auto* r = inView())
        call(r->previousLeaf);
}

bool DesktopReaderCommands::dismiss()
{
    const DesktopReaderHandlers* r = inView();
    // False covers three cases: no reader on screen, no dismiss handler, or a handler that closed
    // nothing.
    return r && r->dismiss && r->dismiss();
}

void DesktopReaderCommands::toggleAutoScroll()
{
    if (auto* r = active())
        call(r->toggleAutoScroll);
}

void DesktopReaderCommands::changeAutoScrollLevel(int step)
{
    if (auto* r = active(); r && r->changeAutoScrollLevel)
        r->changeAutoScrollLevel(step);
}

std::optional<QFuture<void>> DesktopReaderCommands::playCurrentSurah()
{
    return callAsync(active(), &DesktopReaderHandlers::playCurrentSurah);
}

std::optional<QFuture<void>> DesktopReaderCommands::openAudioDownloads()
{
    return callAsync(active(), &DesktopReaderHandlers::openAudioDownloads);
}

std::optional<QFuture<void>> DesktopReaderCommands::openReaderSettings()
{
    return callAsync(active(), &DesktopReaderHandlers::openReaderSettings);
}

bool DesktopReaderCommands::stepAyah(int ayahs)
{
    const DesktopReaderHandlers* r = active();
    if (!r || !r->stepAyah)
        return false;
    r->stepAyah(ayahs);
    // Says that a handler took the step, not that the recitation moved.
    return true;
}

DesktopReaderFlags& DesktopReaderFlags::instance()
{
    static DesktopReaderFlags* flags = new DesktopReaderFlags;
    return *flags;
}

DesktopReaderFlags* DesktopReaderFlags::create(QQmlEngine*, QJSEngine*)
{
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void DesktopReaderFlags::setSidebarShowsReading(bool on)
{
    if (on == m_sidebarShowsReading)
        return;
    m_sidebarShowsReading = on;
    emit sidebarShowsReadingChanged();
}

void DesktopReaderFlags::setSelectionActive(bool on)
{
    if (on == m_selectionActive)
        return;
    m_selectionActive = on;
    emit selectionActiveChanged();
}

} // namespace sq
