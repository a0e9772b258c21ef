/*
 * Keeps the two trays that outgrow a single leaf, one slot for the spread and one for the window,
 * and turns each into a map the views can bind to. Leaves publish through receive, which tells the
 * selection first, then stores the host and signals. A change to the window's tray, its level or
 * its fitted height ends in planScreenRoom, which signals only when the plan differs. Actions from
 * the views come back through act and run on the host that published the tray.
 */
#include "features/quran/reader/reader_tray_hosts.h"

#include "features/quran/reader/leaf_ayah_actions.h"
#include "features/quran/reader/leaf_selection.h"
#include "features/quran/reader/reader_selection.h"

#include <QtCore/QVariantList>

namespace sq {

// The column room is built from m_ports, not from the parameter, which has already been moved from
// by then.
ReaderTrayHosts::ReaderTrayHosts(ReaderSelection* selection, Ports ports, QObject* parent)
    : QObject(parent)
    , m_selection(selection)
    , m_ports(std::move(ports))
    , m_columnRoom(m_ports.columnRoom)
{
    // The selection gets a question rather than a value, so its answer follows the slots as they
    // change.
    if (m_selection)
        m_selection->setTrayHostsPresent([this] { return anyTray(); });
}

// The slot must be m_spread or m_screen itself: its address decides at the end which signal goes
// out.
void ReaderTrayHosts::receive(std::optional<SpreadAyahTrayHost>& slot, int page, std::optional<SpreadAyahTrayHost> host)
{
    // A missing mounted port counts as mounted.
    if (m_ports.mounted && !m_ports.mounted())
        return;
    // Counted before the host is kept, so a host that replaces another is no new opening.
    if (host && m_selection)
        m_selection->noteTrayOpening();
    // Told for an empty host too, so the selection also learns that this page's tray closed.
    if (m_selection)
        m_selection->noteTrayPage(page, host.has_value());
    // Only a host without a step of its own gets the shared one.
    if (host && !host->stepFromTray)
        host->stepFromTray = m_ports.stepFromTray;
    slot = std::move(host);
    emit &slot == &m_spread ? spreadChanged() : screenChanged();
}

void ReaderTrayHosts::receiveSpread(int page, std::optional<SpreadAyahTrayHost> host)
{
    receive(m_spread, page, std::move(host));
}

void ReaderTrayHosts::receiveScreen(int page, std::optional<SpreadAyahTrayHost> host)
{
    receive(m_screen, page, std::move(host));
    planScreenRoom();
}

void ReaderTrayHosts::noteScreenTrayLevel(int level)
{
    m_columnRoom.noteLevel(level);
    planScreenRoom();
}

void ReaderTrayHosts::noteScreenTrayAsk(int level, const QVariant& fitHeight)
{
    const std::optional<double> height = ayahTrayHeldHeightOf(fitHeight);
    // A new level clears the fitted height; the height the tray holds at then stands.
    if (level != m_columnRoom.level())
        m_columnRoom.noteLevel(level);
    // Level and height are both in before the single replan, so the views never see a plan made
    // from a new level and an old height.
    m_columnRoom.noteFitHeight(height);
    planScreenRoom();
}

void ReaderTrayHosts::planScreenRoom()
{
    // Without a window tray the room is empty, which also clears the plan of the tray before it.
    const QVariantMap room = m_screen ? ayahTrayRoomToMap(m_columnRoom.plan(*m_screen)) : QVariantMap();
    if (room == m_screenRoom)
        return;
    m_screenRoom = room;
    emit screenRoomChanged();
}

void ReaderTrayHosts::closeTrays()
{
    // Each close runs on a copy: a close that unpublishes changes the slot under it.
    if (const auto spread = m_spread)
        spread->close();
    // Read only after the spread's close has run, so a window tray which that close already
    // withdrew is not closed twice.
    if (const auto screen = m_screen)
        screen->close();
    // The slot is emptied even if close left it filled; if close already emptied it, no second
    // signal is sent.
    if (std::exchange(m_spread, std::nullopt))
        emit spreadChanged();
    if (std::exchange(m_screen, std::nullopt))
        emit screenChanged();
    planScreenRoom();
}

// The planned room belongs to the window's tray alone, so dropping the spread's needs no replan.
void ReaderTrayHosts::dropSpread()
{
    if (const auto spread = m_spread)
        spread->close();
    if (std::exchange(m_spread, std::nullopt))
        emit spreadChanged();
}

void ReaderTrayHosts::dropScreen()
{
    if (const auto screen = m_screen)
        screen->close();
    if (std::exchange(m_screen, std::nullopt))
        emit screenChanged();
    planScreenRoom();
}

void ReaderTrayHosts::act(bool spread, const QString& action, int argument)
{
    // Works on a copy, because an action such as close may empty the slot while the host is still
    // running it.
    const std::optional<SpreadAyahTrayHost> host = spread ? m_spread : m_screen;
    if (!host)
        return;
    // An unknown name does nothing, and argument matters only to quickMark and step.
    if (action == QLatin1String("play"))
        host->play();
    else if (action == QLatin1String("pause"))
        host->pauseResume();
    else if (action == QLatin1String("share"))
        host->share();
    else if (action == QLatin1String("shareText"))
        host->shareText();
    else if (action == QLatin1String("copy"))
        host->copy();
    else if (action == QLatin1String("bookmark"))
        host->bookmark();
    else if (action == QLatin1String("recite"))
        host->recite();
    else if (action == QLatin1String("mark"))
        host->mark();
    else if (action == QLatin1String("quickMark"))
        host->quickMark(argument);
    else if (action == QLatin1String("range"))
        host->beginRange();
    else if (action == QLatin1String("close"))
        host->close();
    else if (action == QLatin1String("downloads"))
        host->audioDownloads();
    else if (action == QLatin1String("step"))
        host->stepAyah(argument);
}

double ReaderTrayHosts::screenScrim() const
{
    // Without a landscape port the window counts as upright and gets 0.30.
    return m_ports.landscape && m_ports.landscape() ? kLandscapeScreenScrim : kSpreadScrim;
}

QVariantMap ReaderTrayHosts::valueOf(const std::optional<SpreadAyahTrayHost>& host)
{
    if (!host)
        return {};
    // Rectangles and numbers are wrapped as variants so QML can read them as lists.
    QVariantList lines;
    for (const QRectF& line : host->lines)
        lines << line;
    QVariantList tafsirAyahs;
    for (const int n : host->tafsirAyahs)
        tafsirAyahs << n;
    // These keys are the names the views read, so renaming one breaks its bindings silently. A
    // missing ayahBox is an invalid variant, and the objects are passed as plain pointers the map
    // does not own.
    return {
        {QStringLiteral("key"), host->key()},
        {QStringLiteral("page"), host->page},
        {QStringLiteral("size"), host->size},
        {QStringLiteral("anchor"), host->anchor},
        {QStringLiteral("ayahBox"), host->ayahBox ? QVariant(*host->ayahBox) : QVariant()},
        {QStringLiteral("lines"), lines},
        {QStringLiteral("focus"), host->focus},
        {QStringLiteral("low"), host->low},
        {QStringLiteral("bookmarked"), host->bookmarked},
        {QStringLiteral("surah"), host->surah},
        {QStringLiteral("ayah"), host->ayah},
        {QStringLiteral("label"), host->label},
        {QStringLiteral("text"), host->text},
        {QStringLiteral("surahName"), host->surahName},
        {QStringLiteral("tafsirAyahs"), tafsirAyahs},
        {QStringLiteral("topReserve"), host->topReserve},
        {QStringLiteral("bottomReserve"), host->bottomReserve},
        {QStringLiteral("actions"), QVariant::fromValue<QObject*>(host->actions.data())},
        {QStringLiteral("selection"), QVariant::fromValue<QObject*>(host->selection.data())},
        {QStringLiteral("words"), QVariant::fromValue<QObject*>(host->words.data())},
        {QStringLiteral("view"), QVariant::fromValue<QObject*>(host->view.data())},
    };
}

} // namespace sq
