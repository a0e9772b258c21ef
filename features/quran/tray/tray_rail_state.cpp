/*
 * Joins the rail to the live tray: it builds the slot, door and menu values that the view reads
 * and carries taps back out. Readings come from the overlay, the audio service, the settings and
 * the host, and change signals tell the view to read again. Playback changes go through
 * followAudio() to rebuildPlaySlot(), which stores the play slot that tapSlotFrom() later runs.
 * Host actions are called by method name, so a host may leave some out. A menu tap goes from
 * openMenu() to the tray's shown menu, then to tapEntry(), which rebuilds the entries and runs the
 * chosen one.
 */
#include "features/quran/tray/tray_rail_state.h"

#include "core/platform/haptics.h"
#include "features/library/library_screens.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "features/quran/tray/ayah_tray_overlay_state.h"
#include "features/quran/tray/tray_tafsir_doors.h"
#include "features/quran/tray_tools/tray_tool.h"
#include "features/quran_audio/player/coarse_playback_state.h"
#include "packages/quran_audio/quran_audio_service.h"

namespace sq {

namespace {

QString railStyleName(TrayRailStyle style)
{
    switch (style) {
    case TrayRailStyle::Filled:
        return QStringLiteral("filled");
    case TrayRailStyle::Accent:
        return QStringLiteral("accent");
    case TrayRailStyle::Neutral:
        break;
    }
    return QStringLiteral("neutral");
}

QVariantMap railSlotMap(const TrayRailSlot& slot)
{
    return {
        {QStringLiteral("glyph"), int(slot.glyph)},
        {QStringLiteral("glyphSize"), trayRailGlyphSize(slot.glyph)},
        {QStringLiteral("label"), slot.label},
        {QStringLiteral("style"), railStyleName(slot.style)},
        {QStringLiteral("busy"), slot.busy},
        {QStringLiteral("holdable"), slot.holdable},
        {QStringLiteral("target"), slot.guideTarget},
        {QStringLiteral("swatchHover"), slot.swatchHover},
        {QStringLiteral("tappable"), slot.tap != TrayRailTap::None},
    };
}

// The lookups run at each call rather than once here, so a service registered after this object
// was made can still be found.
TrayRailState::Ports railRegistryPorts()
{
    return {
        [] { return ServiceRegistry::global().tryFind<QuranAudioService>(); },
        [] { return ServiceRegistry::global().tryFind<SettingsController>(); },
    };
}

} // namespace

TrayRailState::TrayRailState(QObject* parent)
    : TrayRailState(railRegistryPorts(), Clock::system(), parent)
{
}

TrayRailState::TrayRailState(Ports ports, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
    , m_clock(clock)
{
    // A hold opens the menu from a timer, with no pointer call around it to announce the change,
    // so pressChanged is sent from the callback itself.
    m_press = std::make_unique<TrayPlayPress>(m_clock, [this] {
        openPlayMenu();
        emit pressChanged();
    });
    // allSlots() joins both groups, so a change of either one must also announce the joined row.
    connect(this, &TrayRailState::playSlotChanged, this, &TrayRailState::allSlotsChanged);
    connect(this, &TrayRailState::slotsChanged, this, &TrayRailState::allSlotsChanged);
    followAudio();
    watchSettings();
}

TrayRailState::~TrayRailState()
{
    // The press's timers stop with it, before anything they reach goes.
    m_press.reset();
}

QuranAudioService* TrayRailState::audio() const
{
    return m_ports.audio ? m_ports.audio() : nullptr;
}

SettingsController* TrayRailState::settings() const
{
    return m_ports.settings ? m_ports.settings() : nullptr;
}

int TrayRailState::surah() const
{
    return m_overlay ? m_overlay->surah() : 0;
}

int TrayRailState::ayah() const
{
    return m_overlay ? m_overlay->ayah() : 0;
}

void TrayRailState::setOverlay(AyahTrayOverlayState* overlay)
{
    if (m_overlay == overlay)
        return;
    if (m_overlay) {
        disconnect(m_overlay, nullptr, this, nullptr);
        // This link's sender is the tray, not the overlay, so the disconnect above does not cover
        // it; left in place, the old tray would go on sending menu changes.
        disconnect(m_trayLink);
    }
    m_overlay = overlay;
    if (m_overlay) {
        int lastSurah = m_overlay->surah();
        int lastAyah = m_overlay->ayah();
        // The signal can come without a change of ayah, so the lambda keeps the last surah and
        // ayah as its own mutable copies and rebuilds the play slot when one of them differs.
        connect(m_overlay, &AyahTrayOverlayState::inputsChanged, this, [this, lastSurah, lastAyah]() mutable {
            if (lastSurah == surah() && lastAyah == ayah())
                return;
            lastSurah = surah();
            lastAyah = ayah();
            rebuildPlaySlot();
        });
        connect(m_overlay, &AyahTrayOverlayState::toolsChanged, this, &TrayRailState::slotsChanged);
        connect(m_overlay, &AyahTrayOverlayState::textScaleChanged, this, &TrayRailState::menuChanged);
        m_trayLink = connect(m_overlay->tray(), &AyahTrayState::shownMenuChanged, this, &TrayRailState::menuChanged);
    }
    followAudio();
    emit overlayChanged();
    emit slotsChanged();
    emit menuChanged();
}

void TrayRailState::setHost(QObject* host)
{
    if (m_host == host)
        return;
    m_host = host;
    followAudio();
    // followAudio() returns early when the audio source is unchanged, so this rebuild is what
    // brings in whether the new host can play from a word.
    rebuildPlaySlot();
    emit hostChanged();
    emit startChanged();
}

void TrayRailState::setPlayableWord(bool playable)
{
    if (m_playableWord == playable)
        return;
    m_playableWord = playable;
    // The word decides whether the play slot can be held and whether the saved start from the word
    // is usable, hence the slot rebuild and startChanged.
    rebuildPlaySlot();
    emit hostChanged();
    emit startChanged();
}

void TrayRailState::setSelectedWordText(const QString& text)
{
    if (m_wordText == text)
        return;
    // The text is just the sample in the play menu and no part of a slot, so no slot is rebuilt.
    m_wordText = text;
    emit hostChanged();
    emit menuChanged();
    emit startChanged();
}

// Looks the service up again and moves the link to its coarse state. It may be called repeatedly:
// with the same source it does nothing.
void TrayRailState::followAudio()
{
    QuranAudioService* service = audio();
    CoarsePlaybackState* coarse = service ? &CoarsePlaybackState::of(*service) : nullptr;
    // When both pointers are null the call still goes on if m_playback holds a value, so that
    // playback left from a source that is gone gets cleared.
    if (coarse == m_coarse.data() && (coarse || !m_playback))
        return;
    disconnect(m_coarseLink);
    m_coarse = coarse;
    if (coarse)
        m_coarseLink = connect(coarse, &CoarsePlaybackState::changed, this, &TrayRailState::rebuildPlaySlot);
    rebuildPlaySlot();
}

// Called at construction and again from pickStart(), so settings that turn up later are still
// followed. The check on m_watchedSettings keeps the same controller from being connected twice,
// which would double the signal.
void TrayRailState::watchSettings()
{
    SettingsController* s = settings();
    if (!s || m_watchedSettings == s)
        return;
    m_watchedSettings = s;
    connect(s, &SettingsController::readerTrayPlayStartChanged, this, &TrayRailState::startChanged);
}

void TrayRailState::rebuildPlaySlot()
{
    auto* coarse = qobject_cast<CoarsePlaybackState*>(m_coarse.data());
    m_playback = coarse ? std::optional<TrayPlayback>(TrayPlayback::of(coarse->value())) : std::nullopt;
    m_playSlot = trayRailPlaySlot(m_playback, surah(), ayah(), hasPlayFromWord());
    // Counted before the signals go out: playSlotChanged also raises allSlotsChanged, and a view
    // reading allSlots() at that moment must find the new number or it would get the stored row.
    ++m_playSlotBuilds;
    emit playSlotChanged();
    emit playbackChanged();
}

QVariantMap TrayRailState::playSlot() const
{
    return railSlotMap(m_playSlot);
}

QVariantMap TrayRailState::inlineDisc() const
{
    // Uses the same playback reading as the play slot, which is why rebuildPlaySlot() also sends
    // playbackChanged.
    const TrayPlayDisc disc = trayInlinePlayDisc(m_playback, surah(), ayah());
    return {{QStringLiteral("glyph"), int(disc.glyph)},
            {QStringLiteral("label"), disc.label},
            {QStringLiteral("key"), railDoorKey(RailMenu::Play)}};
}

QVariantList TrayRailState::todaySlots() const
{
    QVariantList out;
    for (const TrayRailSlot& slot : trayRailTodaySlots(m_overlay && m_overlay->bookmarked()))
        out.append(railSlotMap(slot));
    return out;
}

QVariantList TrayRailState::allSlots() const
{
    const bool bookmarked = m_overlay && m_overlay->bookmarked();
    // The row is kept between reads and rebuilt when the play slot was built again or the bookmark
    // changed. These two are what the row depends on; a new input to the slots has to join this
    // test, or the view would keep an old row.
    if (m_slotsRead.playSlotBuild != m_playSlotBuilds || m_slotsRead.bookmarked != bookmarked) {
        QVariantList row{playSlot()};
        row.append(todaySlots());
        m_slotsRead = {m_playSlotBuilds, bookmarked, std::move(row)};
    }
    return m_slotsRead.row;
}

QVariantList TrayRailState::doors() const
{
    QVariantList out;
    for (const RailDoor& door : railDoors(m_overlay && m_overlay->bookmarked())) {
        // A door without a menu passes an empty menu name and an empty key.
        out.append(QVariantMap{
            {QStringLiteral("menu"), door.menu ? railMenuName(*door.menu) : QString()},
            {QStringLiteral("key"), door.menu ? railDoorKey(*door.menu) : QString()},
            {QStringLiteral("glyph"), int(door.glyph)},
            {QStringLiteral("label"), door.label},
            {QStringLiteral("semantics"), door.semantics},
            {QStringLiteral("lit"), door.lit},
        });
    }
    return out;
}

bool TrayRailState::hostHas(const char* signature) const
{
    // indexOfMethod() compares normalized signatures, so the text needs its parentheses and no
    // spaces, as in "playSelectedSurah()". The method must be known to Qt's meta-object system: a
    // signal, a slot, an invokable method or a QML function.
    return m_host && m_host->metaObject()->indexOfMethod(signature) >= 0;
}

// Calls a host method without arguments and returns whether the call went through. A missing host
// or method gives false, which the share actions use to try another method.
bool TrayRailState::callHost(const char* method)
{
    const QByteArray signature = QByteArray(method) + "()";
    if (!hostHas(signature.constData()))
        return false;
    const QMetaMethod m = m_host->metaObject()->method(m_host->metaObject()->indexOfMethod(signature.constData()));
    // A direct call: the host's method has finished when this returns, so the caller's next step
    // sees its effects.
    return m.invoke(m_host.data(), Qt::DirectConnection);
}

bool TrayRailState::callHostWith(const char* method, const QVariant& argument)
{
    if (!m_host)
        return false;
    const int index = m_host->metaObject()->indexOfMethod((QByteArray(method) + "(QVariant)").constData());
    // Looks for a QVariant parameter alone, the form a QML function has; a method declared with
    // the concrete type is not matched and gives false.
    return index >= 0
        && m_host->metaObject()->method(index).invoke(m_host.data(), Qt::DirectConnection, Q_ARG(QVariant, argument));
}

bool TrayRailState::callHost(const char* method, int argument)
{
    if (!m_host)
        return false;
    const QMetaObject* meta = m_host->metaObject();
    const int typed = meta->indexOfMethod((QByteArray(method) + "(int)").constData());
    if (typed >= 0)
        return meta->method(typed).invoke(m_host.data(), Qt::DirectConnection, Q_ARG(int, argument));
    // A host written in QML takes its arguments as variants.
    const int variant = meta->indexOfMethod((QByteArray(method) + "(QVariant)").constData());
    if (variant >= 0)
        return meta->method(variant).invoke(m_host.data(), Qt::DirectConnection, Q_ARG(QVariant, QVariant(argument)));
    return false;
}

bool TrayRailState::hasPlayFromWord() const
{
    // Needs both a word that can be played and a host that can play from it. The hold, the word
    // entry of the play menu and the start from the word all depend on this answer.
    return m_playableWord && hostHas("playFromSelectedWord()");
}

void TrayRailState::playFromWord()
{
    if (hasPlayFromWord())
        callHost("playFromSelectedWord");
}

TrayPlayActions TrayRailState::playActions() const
{
    // Filled by position, so the order must stay that of the struct: ayah alone, from word, whole
    // surah.
    return {hostHas("playSelectedAyahAlone()"), hasPlayFromWord(), hostHas("playSelectedSurah()")};
}

int TrayRailState::savedStart() const
{
    const SettingsController* s = settings();
    // Without settings the answer is 0, the number of FromAyah, so the ayah's start applies.
    return s ? s->readerTrayPlayStart() : 0;
}

TrayPlayStart TrayRailState::playStart() const
{
    return trayEffectivePlayStart(savedStart(), playActions());
}

void TrayRailState::playDefault()
{
    // playStart() has already replaced a choice the host cannot carry out with FromAyah, so the
    // cases need no fallback of their own.
    switch (playStart()) {
    case TrayPlayStart::AyahAlone:
        callHost("playSelectedAyahAlone");
        return;
    case TrayPlayStart::FromWord:
        callHost("playFromSelectedWord");
        return;
    case TrayPlayStart::WholeSurah:
        callHost("playSelectedSurah");
        return;
    case TrayPlayStart::FromAyah:
        break;
    }
    callHost("playFromSelectedAyah");
}

bool TrayRailState::pickStart(int choice)
{
    // Checked before the cast below, as a number outside 0 to 3 is no TrayPlayStart and must not
    // be stored.
    if (choice < 0 || choice > 3)
        return false;
    SettingsController* s = settings();
    // Also covers missing settings: past this line s is not null, which the calls below rely on.
    if (!trayPickStartWrites(s != nullptr, savedStart(), TrayPlayStart(choice)))
        return false;
    watchSettings();
    s->setReaderTrayPlayStart(choice);
    emit startChanged();
    return true;
}

void TrayRailState::railPlay()
{
    // The release after a hold also arrives as a tap. takeHeld() uses up the flag, so this one tap
    // plays nothing and the next one plays normally.
    if (m_press->takeHeld()) {
        emit pressChanged();
        return;
    }
    if (m_overlay)
        m_overlay->openTool(int(TrayTool::Audio));
    playDefault();
}

// Run from the play menu, so it leaves out both the held check, which could swallow the choice
// just after a hold opened the menu, and the saved start, as the entry names its own.
void TrayRailState::railPlayFromStart()
{
    if (m_overlay)
        m_overlay->openTool(int(TrayTool::Audio));
    callHost("playFromSelectedAyah");
}

void TrayRailState::runSlotTap(TrayRailTap tap, const QRectF& button)
{
    switch (tap) {
    case TrayRailTap::None:
        return;
    case TrayRailTap::RailPlay:
        railPlay();
        return;
    // A paused slot can be held like the one that starts playback, so its tap must also drop the
    // release of a hold, or opening the menu would resume the audio as well.
    case TrayRailTap::TogglePauseUnlessHeld:
        if (m_press->takeHeld()) {
            emit pressChanged();
            return;
        }
        callHost("toggleAudioPauseResume");
        return;
    case TrayRailTap::TogglePause:
        callHost("toggleAudioPauseResume");
        return;
    case TrayRailTap::Share:
        // From the button when the host can anchor its menu there.
        if (button.isEmpty() || !callHostWith("shareSelectedAyahFrom", QVariant(button)))
            callHost("shareSelectedAyahChoosing");
        return;
    case TrayRailTap::Copy:
        callHost("copySelectedAyah");
        return;
    case TrayRailTap::Mark:
        callHost("markSelectedAyah");
        return;
    case TrayRailTap::Tafsir:
        if (m_overlay)
            m_overlay->openTool(int(TrayTool::Tafsir));
        return;
    case TrayRailTap::Bookmark:
        callHost("bookmarkSelectedAyah");
        return;
    case TrayRailTap::Recite:
        callHost("reciteSelectedAyah");
        return;
    }
}

void TrayRailState::tapSlotFrom(int slot, const QRectF& button)
{
    if (slot == 0) {
        // Runs the tap of the slot as last built, the same one playSlot() gave the view.
        runSlotTap(m_playSlot.tap, button);
        return;
    }
    const QList<TrayRailSlot> railSlots = trayRailTodaySlots(m_overlay && m_overlay->bookmarked());
    // Slot numbers count the play slot as 0, so the others sit one lower in this list: slot 5
    // reads index 4, the bookmark. Numbers past the end do nothing.
    if (slot >= 1 && slot <= railSlots.size())
        runSlotTap(railSlots.at(slot - 1).tap, button);
}

void TrayRailState::pickSwatch(int colour)
{
    Haptics::selectionClick();
    closeMenu();
    if (m_overlay)
        m_overlay->quickMark(colour);
}

void TrayRailState::tapDoor(int door, const QRectF& anchor)
{
    const QList<RailDoor> all = railDoors(m_overlay && m_overlay->bookmarked());
    if (door < 0 || door >= all.size())
        return;
    if (!all.at(door).menu) {
        if (m_overlay)
            m_overlay->openTool(int(TrayTool::Tafsir));
        return;
    }
    // Goes through openMenu() by name, so a second tap on a door closes its menu again.
    openMenu(railMenuName(*all.at(door).menu), anchor);
}

void TrayRailState::tapDisc()
{
    // While the disc does not offer a pause toggle, its tap follows the rail's play button,
    // including the held check and the saved start.
    if (trayInlinePlayDisc(m_playback, surah(), ayah()).tap == TrayDiscTap::TogglePause)
        callHost("toggleAudioPauseResume");
    else
        railPlay();
}

void TrayRailState::playPointerDown(double x, double y, bool secondary)
{
    // Without a word to play from, the press machine ignores the press: no hold timer starts and
    // no menu opens.
    m_press->down(QPointF(x, y), secondary, hasPlayFromWord());
    emit pressChanged();
}

void TrayRailState::playPointerMove(double x, double y)
{
    m_press->move(QPointF(x, y));
}

void TrayRailState::playPointerEnd()
{
    m_press->end();
    emit pressChanged();
}

std::optional<RailMenu> TrayRailState::shownMenu() const
{
    return m_overlay ? m_overlay->tray()->shownMenu() : std::nullopt;
}

QString TrayRailState::shownMenuName() const
{
    const auto menu = shownMenu();
    return menu ? railMenuName(*menu) : QString();
}

QString TrayRailState::menuKey() const
{
    const auto menu = shownMenu();
    return menu ? railMenuKey(*menu) : QString();
}

void TrayRailState::openMenu(const QString& name, const QRectF& anchor)
{
    const auto menu = railMenuNamed(name);
    if (!menu || !m_overlay)
        return;
    if (shownMenu() == menu) {
        closeMenu();
        return;
    }
    // A tap on the opener while its menu is open may first count as a tap outside, which closes
    // the menu. Without this check the same tap would open it again.
    if (justClosedOutside(*menu))
        return;
    Haptics::selectionClick();
    // Set before the tray opens the menu, because its shownMenuChanged is passed on as menuChanged
    // and a view may ask for the placement right then. An empty rectangle becomes no anchor, which
    // selects the fallback place.
    m_menuAnchor = anchor.isEmpty() ? std::nullopt : std::optional<QRectF>(anchor);
    m_overlay->tray()->openMenu(*menu);
    emit menuChanged();
}

// The way in for a hold or a secondary press. Unlike openMenu() it does not toggle: if the play
// menu is already shown, it stays open.
void TrayRailState::openPlayMenu()
{
    m_press->cancelHold();
    // justClosedOutside() stands last because asking it clears the record; the earlier tests must
    // not use it up when they already stop the call.
    if (!m_overlay || !hasPlayFromWord() || shownMenu() == RailMenu::Play || justClosedOutside(RailMenu::Play))
        return;
    Haptics::mediumImpact();
    m_menuAnchor = m_playSlotRect.isEmpty() ? std::nullopt : std::optional<QRectF>(m_playSlotRect);
    m_overlay->tray()->openMenu(RailMenu::Play);
    emit menuChanged();
}

bool TrayRailState::justClosedOutside(RailMenu menu)
{
    // Half a second, for the same menu. Closed at 1000 ms, a tap at 1400 is ignored and one at
    // 1600 opens.
    const bool same = m_closedOutside == menu && m_clock.nowMs() - m_closedOutsideAt <= 500;
    // Cleared whatever the answer, so at most one tap is ignored: the next tap opens the menu even
    // within the half second.
    m_closedOutside.reset();
    return same;
}

void TrayRailState::closeMenuFromOutside()
{
    // Read before closeMenu(), after which the tray no longer reports which menu was open.
    m_closedOutside = shownMenu();
    m_closedOutsideAt = m_clock.nowMs();
    closeMenu();
}

void TrayRailState::closeMenu()
{
    if (m_overlay)
        m_overlay->tray()->closeMenu();
}

// Gathers the entries' inputs afresh at each call. menuEntries() and tapEntry() both use it, so
// the index the view sends back is read against a list built the same way.
RailMenuInputs TrayRailState::menuInputs() const
{
    RailMenuInputs in;
    if (m_overlay) {
        in.ayahText = m_overlay->ayahText();
        in.bookmarked = m_overlay->bookmarked();
        in.noteText = m_overlay->tray()->noteText();
        // The books menu: the tray's books, the chosen one checked, and its passage to copy.
        const AyahTrayState* tray = m_overlay->tray();
        const QList<TrayTafsirBook> books = tray->tafsirBooks();
        for (const TrayTafsirBook& book : books) {
            if (book.id == tray->chosenTafsirBook())
                in.chosenBook = int(in.books.size());
            in.books << book.title;
        }
        // A section that holds no map or no text ends as an empty string, and the copy entry is
        // then left out.
        in.tafsirText = tray->sectionValue(TraySection::Tafsir).toMap().value(QStringLiteral("text")).toString();
    }
    in.selectedWordText = m_wordText;
    in.hasPlayFromWord = hasPlayFromWord();
    return in;
}

QVariantList TrayRailState::menuEntries() const
{
    QVariantList out;
    const auto menu = shownMenu();
    if (!menu)
        return out;
    for (const RailMenuEntry& e : railMenuEntries(*menu, menuInputs())) {
        out.append(QVariantMap{
            {QStringLiteral("glyph"), int(e.glyph)},
            {QStringLiteral("title"), e.title},
            {QStringLiteral("subtitle"), e.subtitle},
            {QStringLiteral("sample"), e.sample},
            {QStringLiteral("checked"), e.checked},
            {QStringLiteral("divider"), e.dividerBefore},
            {QStringLiteral("spoken"), e.spoken()},
        });
    }
    return out;
}

void TrayRailState::tapEntry(int index)
{
    const auto menu = shownMenu();
    if (!menu)
        return;
    // Built before the menu is closed, while shownMenu() still tells which one it is. The range
    // check covers an index from a longer, earlier list.
    const QList<RailMenuEntry> entries = railMenuEntries(*menu, menuInputs());
    if (index < 0 || index >= entries.size())
        return;
    const RailMenuEntry entry = entries.at(index);
    Haptics::selectionClick();
    // Closed before the action runs, so an action that opens a card or a share menu does not find
    // this one still open.
    closeMenu();
    switch (entry.action) {
    case RailMenuAction::PlayFromStart:
        railPlayFromStart();
        break;
    case RailMenuAction::PlayFromWord:
        callHost("playFromSelectedWord");
        break;
    case RailMenuAction::Bookmark:
        callHost("bookmarkSelectedAyah");
        break;
    case RailMenuAction::Mark:
        callHost("markSelectedAyah");
        break;
    case RailMenuAction::Copy:
        callHost("copySelectedAyah");
        break;
    case RailMenuAction::ShareText:
        callHost("shareSelectedAyahText");
        break;
    // A host without the image forms opens its share choices instead.
    case RailMenuAction::ShareImage:
        if (!callHost("shareSelectedAyahImage"))
            callHost("shareSelectedAyahChoosing");
        break;
    case RailMenuAction::ShareStudio:
        if (!callHost("shareSelectedAyahStudio"))
            callHost("shareSelectedAyahChoosing");
        break;
    case RailMenuAction::BeginRange:
        callHost("beginRangeFromSelection");
        break;
    case RailMenuAction::Recite:
        callHost("reciteSelectedAyah");
        break;
    case RailMenuAction::ListeningOptions:
        if (m_overlay)
            m_overlay->openTool(int(TrayTool::Audio));
        break;
    case RailMenuAction::ChooseTools:
        emit chooseToolsRequested();
        break;
    case RailMenuAction::ChooseBook:
        // A tap on the checked book changes nothing. Otherwise the index is looked up in the
        // tray's list read anew, so its range is checked again.
        if (!entry.checked && m_overlay) {
            const QList<TrayTafsirBook> books = m_overlay->tray()->tafsirBooks();
            if (entry.book >= 0 && entry.book < books.size())
                m_overlay->tray()->chooseTafsir(books.at(entry.book).id);
        }
        break;
    case RailMenuAction::TafsirUnderAyahs:
        // The tafsir card's own door when the study room has registered it.
        if (auto* doors = ServiceRegistry::global().tryFind<TrayTafsirDoors>(); doors && m_overlay)
            doors->openUnderAyahs(m_overlay);
        else
            openTafsirUnderAyahs();
        break;
    case RailMenuAction::CopyTafsir:
        // The inputs are read again after the menu has closed; the passage comes from the tray's
        // tafsir section, not from the open menu, and is passed on untrimmed.
        emit copyRequested(menuInputs().tafsirText, QStringLiteral("تم نسخ التفسير"));
        break;
    }
}

void TrayRailState::openTafsirUnderAyahs()
{
    if (!m_overlay)
        return;
    // Surah, ayah and book are read before dismiss(), so what the library opens does not depend on
    // the overlay's state after it is dismissed. With no chosen book an empty id is passed.
    const int surah = m_overlay->surah();
    const int ayah = m_overlay->ayah();
    const QString book = m_overlay->tray()->chosenTafsirBook().value_or(QString());
    Haptics::lightImpact();
    m_overlay->dismiss();
    LibraryScreens::instance()->openTafsirUnderAyahs(this, surah, ayah, book);
}

double TrayRailState::menuWidth(double screenWidth, double left, double right)
{
    // The width depends on the side insets alone, so top and bottom are given as 0.
    return railMenuWidth(screenWidth, QMarginsF(left, 0, right, 0));
}

QVariantMap TrayRailState::menuPlacement(double screenWidth, double screenHeight, double left, double top, double right,
                                         double bottom, double contentHeight) const
{
    const QMarginsF insets(left, top, right, bottom);
    // The same rule as menuWidth(), so content measured at that width fits the box placed here.
    // contentHeight must be the natural height at that width; the returned height can be smaller,
    // limited by the cap.
    const double width = railMenuWidth(screenWidth, insets);
    const RailMenuPlacement p =
        layOutRailMenu(m_menuAnchor, QSizeF(screenWidth, screenHeight), insets, width, contentHeight);
    return {{QStringLiteral("x"), p.rect.x()},         {QStringLiteral("y"), p.rect.y()},
            {QStringLiteral("width"), p.rect.width()}, {QStringLiteral("height"), p.rect.height()},
            {QStringLiteral("cap"), p.cap},            {QStringLiteral("above"), p.above}};
}

QString TrayRailState::textSizePercent() const
{
    // Without an overlay the scale counts as 1.0, which reads as 100 percent.
    return railTextSizePercent(m_overlay ? m_overlay->textScale() : 1.0);
}

} // namespace sq
