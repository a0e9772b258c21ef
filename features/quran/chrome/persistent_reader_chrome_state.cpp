/*
 * Keeps the plan of one chrome in step with its inputs and its controller. Setters that find a
 * change store it, announce it and call update(), and the controller's signals lead to update() as
 * well. There the header is resolved, the plan made and the foot measured, and planChanged goes
 * out only if a result differs from the stored one. The chip texts are built on request from that
 * stored header and plan.
 */
#include "features/quran/chrome/persistent_reader_chrome_state.h"

#include "core/print_labels/sura_name_font.h"
#include "features/quran/controller/quran_controller.h"

#include <QtQml/QJSValue>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

ReaderChromeLayoutMode layoutModeOf(PersistentReaderChromeState::Mode mode)
{
    switch (mode) {
    case PersistentReaderChromeState::Overlay:
        return ReaderChromeLayoutMode::overlay;
    case PersistentReaderChromeState::PortraitOverlayHeader:
        return ReaderChromeLayoutMode::portraitOverlayHeader;
    case PersistentReaderChromeState::LandscapeOverlayHeader:
        return ReaderChromeLayoutMode::landscapeOverlayHeader;
    case PersistentReaderChromeState::ScrollHeader:
        return ReaderChromeLayoutMode::scrollHeader;
    case PersistentReaderChromeState::ScrollFooter:
        return ReaderChromeLayoutMode::scrollFooter;
    }
    // Reached only by a value that is none of the enumerators. The switch has no default, so a
    // compiler can warn when a new mode lacks a case.
    return ReaderChromeLayoutMode::overlay;
}

std::optional<ReaderChromeHeader> headerOf(QVariant value)
{
    // A JavaScript object arrives as a QJSValue.
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    if (value.metaType() == QMetaType::fromType<MushafPageChrome>()) {
        const auto chrome = value.value<MushafPageChrome>();
        return ReaderChromeHeader{chrome.surahName, chrome.juz};
    }
    if (value.metaType() == QMetaType::fromType<QVariantMap>()) {
        const QVariantMap map = value.toMap();
        // A missing key gives an empty name or juz 0, which both count as unknown later on.
        return ReaderChromeHeader{map.value(u"surahName"_s).toString(), map.value(u"juz"_s).toInt()};
    }
    // Null and values of other types mean no given header, which lets update() ask the controller
    // for its cached one.
    return std::nullopt;
}

} // namespace

PersistentReaderChromeState::PersistentReaderChromeState(QObject* parent)
    : QObject(parent)
{
}

template <class T>
void PersistentReaderChromeState::assign(T& field, const T& value)
{
    // Setting an equal value sends no signal and plans nothing, so a repeated QML binding costs
    // little.
    if (field == value)
        return;
    field = value;
    // Sent before update(), so a handler that reads the plan here still sees the previous one.
    emit inputsChanged();
    update();
}

void PersistentReaderChromeState::setController(QuranController* controller)
{
    if (controller == m_controller)
        return;
    // The old controller may live on, and its signals would otherwise keep triggering updates
    // here.
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_controller = controller;
    if (controller) {
        // The four signals can share one list because their member pointer types are the same.
        for (auto signal : {&QuranController::currentPageChanged, &QuranController::surahNameChanged,
                            &QuranController::currentJuzChanged, &QuranController::searchCursorChanged})
            m_connections << connect(controller, signal, this, &PersistentReaderChromeState::update);
        // Headers resolve for other pages too; only the one for this chrome's page can alter its
        // plan.
        m_connections << connect(controller, &QuranController::chromeResolved, this, [this](int page) {
            if (page == m_page)
                update();
        });
    }
    emit inputsChanged();
    update();
}

void PersistentReaderChromeState::setPage(int page) { assign(m_page, page); }
void PersistentReaderChromeState::setMode(Mode mode) { assign(m_mode, mode); }
void PersistentReaderChromeState::setSpread(bool on) { assign(m_spread, on); }
void PersistentReaderChromeState::setPageRect(const QRectF& rect) { assign(m_pageRect, rect); }
void PersistentReaderChromeState::setAvailableWidth(double width) { assign(m_available, width); }
void PersistentReaderChromeState::setTabletScale(double scale) { assign(m_tabletScale, scale); }
void PersistentReaderChromeState::setSafeLeft(double left) { assign(m_safeLeft, left); }

void PersistentReaderChromeState::setHeaderChrome(const QVariant& chrome)
{
    const std::optional<ReaderChromeHeader> given = headerOf(chrome);
    // The raw value is kept for the getter in either case; the signals depend on the parsed name
    // and juz, so a map and a MushafPageChrome with equal contents count as the same.
    m_headerValue = chrome;
    if (given.has_value() == m_given.has_value()
        && (!given || (given->surahName == m_given->surahName && given->juz == m_given->juz)))
        return;
    m_given = given;
    emit inputsChanged();
    update();
}

QVariantList PersistentReaderChromeState::bookmarkedPagesValue() const
{
    QVariantList list;
    // A QSet has no fixed order, so the list may come back ordered differently than it was set,
    // and without duplicates.
    for (const int page : m_bookmarked)
        list << page;
    return list;
}

void PersistentReaderChromeState::setBookmarkedPages(const QVariantList& pages)
{
    // As sets, 3, 5 and 5, 3, 3 are equal, so a reordered list triggers no update.
    QSet<int> set;
    for (const QVariant& page : pages)
        set.insert(page.toInt());
    assign(m_bookmarked, set);
}

QString PersistentReaderChromeState::surahChipText() const
{
    // The sq:: is needed: inside the class the plain name finds this member, not the free
    // function.
    return m_plan.surahChip ? sq::surahChipText(m_header.surahName) : QString();
}

int PersistentReaderChromeState::surahChipNumber() const
{
    // 0 stands both for a hidden chip and for a name without a number.
    return m_plan.surahChip ? sq::surahChipNumber(m_header.surahName).value_or(0) : 0;
}

QString PersistentReaderChromeState::juzChipText() const
{
    return m_plan.juzChip ? SuraNameFont::juzLabel(m_header.juz) : QString();
}

void PersistentReaderChromeState::update()
{
    std::optional<ReaderChromeHeader> peeked;
    int currentPage = 0;
    QString currentSurah;
    int currentJuz = 0;
    bool searchCursor = false;
    if (m_controller) {
        // The controller's cache is asked only when no header was given, as a given one would
        // override it anyway.
        if (!m_given) {
            if (const std::optional<MushafPageChrome> chrome = m_controller->peekChromeForLibyanPage(m_page))
                peeked = ReaderChromeHeader{chrome->surahName, chrome->juz};
        }
        // Without a controller the current page stays 0, which equals no valid page, so only a
        // given header can fill the chips.
        currentPage = m_controller->currentPage();
        currentSurah = m_controller->surahName();
        currentJuz = m_controller->currentJuz();
        searchCursor = m_controller->searchCursor().has_value();
    }
    // peekChromeForLibyanPage clamps the page; a page outside the edition shows nothing anyway.
    const ReaderChromeHeaderValues header =
        readerChromeHeaderValues(m_page, m_given, peeked, currentPage, currentSurah, currentJuz);
    const PersistentChromePlan plan = planPersistentChrome(layoutModeOf(m_mode), m_page, m_spread, header, searchCursor);
    // An empty rectangle is passed on as none, which makes the foot take the column's width.
    const ReaderOverlayFoot foot = readerOverlayFoot(m_pageRect.width() > 0 ? std::optional(m_pageRect) : std::nullopt,
                                                     m_available, m_tabletScale, m_safeLeft);
    const bool bookmarkedNow = bookmarked();
    // Every leaf's chrome hears each turn of the book; only those whose plan moved tell QML.
    if (m_planned && header == m_header && plan == m_plan && foot == m_foot && bookmarkedNow == m_plannedBookmarked)
        return;
    // All results are stored before the signal, so bindings that read several properties see one
    // consistent plan.
    m_header = header;
    m_plan = plan;
    m_foot = foot;
    m_plannedBookmarked = bookmarkedNow;
    // Makes the first update report even when its result equals the default members, as it does
    // for page 0.
    m_planned = true;
    emit planChanged();
}

} // namespace sq
