/*
 * Routes desktop commands to the reader registered last, provided it is not marked hidden. Each
 * reader holds a registration object that marks it hidden or shown and removes it when disposed or
 * destroyed. The registry and the flags are process-wide single objects whose signals fire only on
 * a real change, so listeners can react without comparing values.
 */
#include "features/quran/reader/stand_ins/desktop_reader_commands.h"

#include <QtQml/QQmlEngine>

#include <algorithm>

namespace sq {

DesktopCommandRegistration::DesktopCommandRegistration(std::shared_ptr<DesktopReaderHandlers> handlers)
    : m_handlers(std::move(handlers))
{
}

DesktopCommandRegistration::~DesktopCommandRegistration()
{
    dispose();
}

void DesktopCommandRegistration::setInView(bool inView)
{
    // After disposal the reader must not enter the hidden list again, as nothing would take its
    // raw pointer out.
    if (m_disposed)
        return;
    auto& registry = DesktopReaderCommands::instance();
    auto& hidden = registry.m_hidden;
    const auto it = std::find(hidden.begin(), hidden.end(), m_handlers.get());
    if (inView && it != hidden.end()) {
        hidden.erase(it);
        emit registry.changed();
    } else if (!inView && it == hidden.end()) {
        hidden.push_back(m_handlers.get());
        emit registry.changed();
    }
}

void DesktopCommandRegistration::dispose()
{
    if (m_disposed)
        return;
    // Set first, so that a second call, such as the destructor's after an explicit dispose(), does
    // nothing.
    m_disposed = true;
    auto& registry = DesktopReaderCommands::instance();
    // The hidden list holds raw addresses, so the entry goes while m_handlers still keeps the
    // object alive; a stale address could otherwise match a later reader.
    std::erase(registry.m_hidden, m_handlers.get());
    if (std::erase(registry.m_readers, m_handlers) > 0)
        emit registry.changed();
}

DesktopReaderCommands::DesktopReaderCommands(QObject* parent)
    : QObject(parent)
{
}

DesktopReaderCommands& DesktopReaderCommands::instance()
{
    // Allocated once and not deleted, so a registration destroyed late in shutdown can still reach
    // it.
    static DesktopReaderCommands* registry = new DesktopReaderCommands;
    return *registry;
}

DesktopReaderCommands* DesktopReaderCommands::create(QQmlEngine*, QJSEngine*)
{
    // Without this the QML engine could take ownership of the shared object and delete it.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

std::unique_ptr<DesktopCommandRegistration> DesktopReaderCommands::registerReader(DesktopReaderHandlers handlers)
{
    auto shared = std::make_shared<DesktopReaderHandlers>(std::move(handlers));
    m_readers.push_back(shared);
    emit changed();
    // The caller must keep the returned object: letting it go unregisters the reader at once.
    return std::make_unique<DesktopCommandRegistration>(shared);
}

bool DesktopReaderCommands::readerInView() const
{
    return inView() != nullptr;
}

const DesktopReaderHandlers* DesktopReaderCommands::inView() const
{
    if (m_readers.empty())
        return nullptr;
    // Only the newest reader is considered. With A then B registered and B hidden, the result is
    // null, not A.
    const DesktopReaderHandlers* active = m_readers.back().get();
    if (std::find(m_hidden.begin(), m_hidden.end(), active) != m_hidden.end())
        return nullptr;
    return active;
}

namespace {

void call(const std::function<void()>& fn)
{
    // A reader may leave a handler empty; the command then does nothing.
    if (fn)
        fn();
}

} // namespace

void DesktopReaderCommands::zoomIn()
{
    if (auto* r = inView())
        call(r->zoomIn);
}

void DesktopReaderCommands::zoomOut()
{
    if (auto* r = inView())
        call(r->zoomOut);
}

void DesktopReaderCommands::zoomReset()
{
    if (auto* r = inView())
        call(r->zoomReset);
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
    auto* r = inView();
    // True only when the handler exists and reports that it dismissed something, so false also
    // covers having no reader in view.
    return r && r->dismiss && r->dismiss();
}

DesktopReaderFlags& DesktopReaderFlags::instance()
{
    static DesktopReaderFlags* flags = new DesktopReaderFlags;
    return *flags;
}

void DesktopReaderFlags::setSidebarShowsReading(bool on)
{
    if (on == m_sidebarShowsReading)
        return;
    // Stored before the signal, so that listeners read the new value.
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
