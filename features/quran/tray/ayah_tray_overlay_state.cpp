/*
 * Turns what a host page knows about a selected ayah (place, text, area, insets) into the layout
 * of a tray of study cards, and answers the view's questions about tools, rows, tabs and header.
 * Most setters store a value and run inputsMoved, which takes a snapshot, hands it to the tray
 * state and calls relayout; the fitting takes the laid frame and may ask for another relayout.
 * Changes to the tools take a second path, through toolsMoved. While m_closing is set, inputsMoved
 * does nothing, and setOpen(true) starts afresh from the values stored meanwhile.
 */
#include "features/quran/tray/ayah_tray_overlay_state.h"

#include "core/async/clock.h"
#include "core/layout/layout_utils.h"
#include "core/numerals/numerals.h"
#include "core/platform/haptics.h"
#include "core/platform/reduced_motion.h"
#include "core/platform/test_mode.h"
#include "core/schedule/frame_scheduler.h"
#include "core/settings/study_text_scale.h"
#include "features/quran/shared/tray_glyph.h"
#include "features/quran/tray/ayah_tray_card_header.h"
#include "features/quran/tray/tray_rail_rules.h"
#include "features/quran/tray/ayah_tray_cards.h"
#include "features/quran/tray/ayah_tray_layout.h"
#include "features/quran/tray/tray_study_cards.h"
#include "features/quran/tray/tray_tool_lists.h"
#include "features/quran/tray/tray_word_study_return.h"
#include "features/quran/tray_tools/tray_tools.h"

#include <QtCore/QMetaObject>

#include <algorithm>
#include <cmath>

namespace sq {

using namespace Qt::Literals::StringLiterals;

// The tray's own host: it keeps the detent and held height the tray asks for, which the page
// hosting the overlay plans its room for (roomAskChanged), and tells the view when it is dismissed.
class AyahTrayOverlayState::Host : public AyahTrayHost
{
public:
    explicit Host(AyahTrayOverlayState& owner) : m_owner(owner) {}

    bool hasWantHeight() const override { return true; }
    // Lays out again on each call but signals only when the value differs; two empty optionals
    // count as equal. The comparison comes first because inputsMoved can itself clear the held
    // height when the ayah is new. The signal comes last, so a listener finds the new frame in
    // place.
    void wantHeight(std::optional<double> height) override
    {
        const bool moved = m_owner.m_heldHeight != height;
        m_owner.m_heldHeight = height;
        m_owner.inputsMoved();
        if (moved)
            emit m_owner.roomAskChanged();
    }
    bool hasDetent() const override { return true; }
    // Takes detents 0 to 2 and clamps the rest, so 5 becomes 2. Choosing a detent drops a held
    // height, so asking for the current detent still counts as a move when a height was held.
    void detent(int detent, bool) override
    {
        const int next = std::clamp(detent, 0, 2);
        const bool moved = next != m_owner.m_detent || m_owner.m_heldHeight;
        m_owner.m_detent = next;
        m_owner.m_heldHeight.reset();
        m_owner.inputsMoved();
        if (moved)
            emit m_owner.roomAskChanged();
    }
    // Both ways out share closeWith, whose guard lets a close followed by a dismiss signal just
    // once.
    void close() override { m_owner.closeWith(); }
    void dismiss() override { m_owner.closeWith(); }

private:
    AyahTrayOverlayState& m_owner;
};

// Samples the spring into cubic Bezier pieces that match its value and slope at each joint, with
// control points a third of the way in from either end. With 4 segments h is 0.25, so the first
// piece runs from t = 0 to 0.25 with its control points at 1/12 and 1/6. A count below 1 is
// treated as 1.
QEasingCurve ayahTrayEasingOf(const AyahTraySpringCurve& curve, int segments)
{
    QEasingCurve easing(QEasingCurve::BezierSpline);
    segments = std::max(1, segments);
    const double h = 1.0 / segments;
    const double d = 1e-4;
    // A central difference over 2d, cut to the range 0 to 1. At t = 0 it becomes one-sided, from 0
    // to 0.0001, and b - a is the width really used, so the ends are not halved.
    const auto slope = [&](double t) {
        const double a = std::max(0.0, t - d);
        const double b = std::min(1.0, t + d);
        return (curve.transform(b) - curve.transform(a)) / (b - a);
    };
    for (int i = 0; i < segments; ++i) {
        const double t0 = i * h;
        const double t1 = (i + 1) * h;
        const double y0 = curve.transform(t0);
        // The last point is set to exactly 1 rather than sampled, because QEasingCurve needs its
        // spline to end at (1, 1) and a spring may stop a little short of it.
        const double y1 = i + 1 == segments ? 1.0 : curve.transform(t1);
        easing.addCubicBezierSegment(QPointF(t0 + h / 3, y0 + slope(t0) * h / 3),
                                     QPointF(t1 - h / 3, y1 - slope(t1) * h / 3), QPointF(t1, y1));
    }
    return easing;
}

AyahTrayOverlayState::AyahTrayOverlayState(QObject* parent)
    : AyahTrayOverlayState(Clock::system(), FrameScheduler::instance(), parent)
{
}

// The tray state receives the host by reference and calls it back, so the host has to exist before
// the state and outlive it.
AyahTrayOverlayState::AyahTrayOverlayState(Clock& clock, FrameScheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_host(std::make_unique<Host>(*this))
    , m_tray(std::make_unique<AyahTrayState>(*m_host))
    , m_motionEasing(ayahTrayEasingOf(kAyahTrayRestingCurve))
{
    // Read before load() further down, so a mode that loading changes still differs from
    // m_lastMode when its signal reaches onTrayTools.
    m_lastMode = TrayTools::mode();
    m_tray->setCardToolCount(int(cardTools().size()));
    TrayTools& tools = TrayTools::notifier();
    // All of these land in one slot, which tells a change of mode from the others by comparing
    // with m_lastMode.
    for (auto signal : {&TrayTools::hiddenChanged, &TrayTools::orderChanged, &TrayTools::modeChanged,
                        &TrayTools::pinnedChanged, &TrayTools::noteDueChanged})
        connect(&tools, signal, this, &AyahTrayOverlayState::onTrayTools);
    connect(m_tray.get(), &AyahTrayState::quickMarkFailed, this, &AyahTrayOverlayState::quickMarkFailed);
    // New content in the tray can change the rows' subtitles, counts and dimming, so both
    // revisions go through toolsMoved, whose toolsChanged has the view read the rows again.
    connect(m_tray.get(), &AyahTrayState::firstCardRevisionChanged, this, &AyahTrayOverlayState::toolsMoved);
    connect(m_tray.get(), &AyahTrayState::trayRevisionChanged, this, &AyahTrayOverlayState::toolsMoved);
    // A title waiting for the surah's name (a host that gave none) takes it once it is in.
    connect(m_tray.get(), &AyahTrayState::trayRevisionChanged, this, [this] {
        if (m_surahName.isEmpty())
            emit frameChanged();
    });
    TrayTools::load();
    makeFitting();
    connect(m_tray.get(), &AyahTrayState::cardIndexChanged, this, &AyahTrayOverlayState::cardIndexChanged);
    connect(m_tray.get(), &AyahTrayState::jumpToCardRequested, this, &AyahTrayOverlayState::jumpToCardRequested);
    connect(m_tray.get(), &AyahTrayState::springInRequested, this, &AyahTrayOverlayState::springInRequested);
    connect(StudyTextScale::instance(), &StudyTextScale::currentChanged, this,
            &AyahTrayOverlayState::textScaleChanged);
}

void AyahTrayOverlayState::makeFitting()
{
    // Runs at construction and again at each reopening. Assigning the pointer destroys the earlier
    // fitting and its connections with it, so the connections below and the page test must be made
    // anew each time.
    m_fitting = std::make_unique<AyahTrayFitting>(*m_tray, *m_host, m_clock, m_scheduler);
    // Goes to relayout rather than inputsMoved: the inputs have not changed, just the measures, so
    // m_inputs is reused and inputsChanged stays quiet.
    connect(m_fitting.get(), &AyahTrayFitting::rebuildRequested, this, &AyahTrayOverlayState::relayout);
    connect(m_fitting.get(), &AyahTrayFitting::tafsirTightChanged, this, &AyahTrayOverlayState::tafsirTightChanged);
    // Page 0 is the first card, so page n shows tools[n - 1]: page 3 tests tools[2]. The list is
    // fetched at each call, so a tool shown, hidden or moved since then is taken into account.
    m_fitting->setTafsirPageTest([this](int page) {
        const QList<TrayTool> tools = cardTools();
        return page >= 1 && page <= tools.size() && tools[page - 1] == TrayTool::Tafsir;
    });
}

AyahTrayOverlayState::~AyahTrayOverlayState()
{
    // The fitting and the state go before the host they call.
    m_fitting.reset();
    m_tray.reset();
}

// Defines a setter that ignores an equal value and otherwise stores it and runs inputsMoved. The
// value is kept even when inputsMoved returns early, so what is set before completion or at rest
// is used by the next full pass.
#define SQ_TRAY_SETTER(Name, member, Type)                                                                             \
    void AyahTrayOverlayState::Name(Type value)                                                                        \
    {                                                                                                                  \
        if (member == value)                                                                                           \
            return;                                                                                                    \
        member = value;                                                                                                \
        inputsMoved();                                                                                                 \
    }

SQ_TRAY_SETTER(setAreaSize, m_areaSize, QSizeF)
SQ_TRAY_SETTER(setWindowSize, m_windowSize, QSizeF)
SQ_TRAY_SETTER(setAnchorRect, m_anchorRect, QRectF)
SQ_TRAY_SETTER(setSurah, m_surah, int)
SQ_TRAY_SETTER(setAyah, m_ayah, int)
SQ_TRAY_SETTER(setAyahText, m_ayahText, const QString&)
SQ_TRAY_SETTER(setSurahName, m_surahName, const QString&)
SQ_TRAY_SETTER(setInSpread, m_inSpread, bool)

void AyahTrayOverlayState::setHostRoom(const QVariantMap& room)
{
    if (room == m_hostRoomValue)
        return;
    // The map is kept as given for the comparison above and for reading back; the layout uses the
    // parsed form, so the two must be set together.
    m_hostRoomValue = room;
    m_hostRoom = ayahTrayRoomFromMap(room);
    inputsMoved();
}
SQ_TRAY_SETTER(setCompact, m_compact, bool)
SQ_TRAY_SETTER(setSelectedWordPosition, m_selectedWordPosition, int)

QVariantList AyahTrayOverlayState::tafsirAyahNumbersValue() const
{
    QVariantList out;
    for (const int n : m_tafsirAyahNumbers)
        out << n;
    return out;
}

void AyahTrayOverlayState::setTafsirAyahNumbers(const QVariantList& numbers)
{
    // Entries that are not whole numbers above zero are dropped, while order and repeats are kept:
    // 3, "x", 0, 5 becomes 3, 5. The comparison is made on the filtered list, so a change in
    // dropped entries alone lays nothing out.
    QList<int> next;
    for (const QVariant& v : numbers) {
        bool ok = false;
        const int n = v.toInt(&ok);
        if (ok && n > 0)
            next << n;
    }
    if (next == m_tafsirAyahNumbers)
        return;
    m_tafsirAyahNumbers = next;
    inputsMoved();
}

void AyahTrayOverlayState::setAyahLine(QQmlComponent* line)
{
    if (line == m_ayahLine)
        return;
    m_ayahLine = line;
    inputsMoved();
}

void AyahTrayOverlayState::setOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    if (!open) {
        // At rest: the last ayah's loads, handles and menu go; the inputs wait for the next.
        m_closing = true;
        // m_closing is already set here, so a callback that dispose sets off finds inputsMoved,
        // closeWith and onTrayTools returning at once. The stored inputs stay in their members.
        m_tray->dispose();
    } else if (m_closing) {
        // Opened again: it starts anew at once, for the inputs the host handed in while it
        // rested (a host opens it only once the selection's other facts are in), so a call
        // that follows in the same turn (a tool, a menu, a book) finds it started.
        m_tray->remount();
        // Both the remount and this flag must come before inputsMoved below, which returns early
        // while the tray is unmounted or closing.
        m_closing = false;
        // Clearing the last snapshot makes the coming pass count as a first ayah rather than a
        // move from the old one, so it does not reset the fitting or signal a dropped height.
        m_inputs = AyahTrayInputs();
        m_heldHeight.reset();
        m_detent = 0;
        // relayout feeds the last card height into the next layout, so the height from the earlier
        // opening is cleared here.
        m_previousCardHeight = 0;
        m_galleryCardChecked = false;
        // The last opening's measures are not this one's: the cards report theirs again.
        makeFitting();
        inputsMoved();
        emit reopened();
    }
    // Sent after the restart, so a listener that at once opens a tool or a card acts on a mounted
    // tray.
    emit openChanged();
}

void AyahTrayOverlayState::componentComplete()
{
    // Until this is set the setters merely store, so the values given while the component is being
    // built lead to one layout here instead of one for each property.
    m_complete = true;
    // A tray made ahead, closed, waits for its first opening.
    if (!m_open) {
        m_closing = true;
        m_tray->dispose();
        return;
    }
    inputsMoved();
}
SQ_TRAY_SETTER(setPanelWidth, m_panelWidth, double)
SQ_TRAY_SETTER(setTopInset, m_topInset, double)
SQ_TRAY_SETTER(setBottomInset, m_bottomInset, double)

#undef SQ_TRAY_SETTER

QVariantList AyahTrayOverlayState::ayahLineRectsValue() const
{
    QVariantList out;
    for (const QRectF& r : m_lines)
        out.append(r);
    return out;
}

void AyahTrayOverlayState::setAyahLineRects(const QVariantList& rects)
{
    // Keeps the rects with a width and height above zero, in their given order. An empty or
    // unreadable entry would otherwise pull the united box in inputsMoved towards a place where no
    // line is.
    QList<QRectF> lines;
    for (const QVariant& v : rects) {
        const QRectF r = v.toRectF();
        if (r.isValid())
            lines.append(r);
    }
    if (lines == m_lines)
        return;
    m_lines = lines;
    inputsMoved();
}

void AyahTrayOverlayState::inputsMoved()
{
    // The one gate for all inputs. Returning here loses nothing, because the values sit in the
    // members and the next pass reads them all.
    if (m_closing || !m_tray->mounted() || !m_complete)
        return;
    const bool newAyah = m_inputs.surah != m_surah || m_inputs.ayah != m_ayah;
    bool askMoved = false;
    // Moving from one ayah to another gives up the fitting's measures and the held height, which
    // belonged to the old ayah, while the detent stays. A surah of 0 in the last snapshot means
    // there was no earlier ayah to leave.
    if (newAyah && m_inputs.surah != 0) {
        m_fitting->resetForNewAyah();
        askMoved = m_heldHeight.has_value();
        m_heldHeight.reset();
    }
    AyahTrayInputs in;
    in.detent = m_detent;
    // A width of zero or less means there is no side panel. The empty optional also decides below
    // whether the host's room is used.
    in.panelWidth = m_panelWidth > 0 ? std::optional<double>(m_panelWidth) : std::nullopt;
    in.anchorRect = m_anchorRect;
    in.anchorPoint = m_anchorRect.center();
    in.ayahLineRects = m_lines;
    // The ayah's box is the union of its lines: a line of 100 by 20 at (0, 0) and one of 60 by 20
    // at (0, 20) give 100 by 40 at (0, 0). It starts from the first line, and without lines
    // ayahRect keeps its default.
    if (!m_lines.isEmpty()) {
        QRectF box = m_lines.front();
        for (const QRectF& l : m_lines)
            box = box.united(l);
        in.ayahRect = box;
    }
    in.surah = m_surah;
    in.ayah = m_ayah;
    in.ayahText = m_ayahText;
    in.areaSize = m_areaSize;
    in.topInset = m_topInset;
    in.bottomInset = m_bottomInset;
    in.inSpread = m_inSpread;
    in.tafsirAyahNumbers = m_tafsirAyahNumbers;
    // Word positions count from 1 here; zero or less leaves the field unset, meaning no word is
    // selected.
    if (m_selectedWordPosition > 0)
        in.selectedWordPosition = m_selectedWordPosition;
    in.ayahLine = m_ayahLine;

    // The room is the host's plan (the page it moved for a dock, or the place beside the
    // ayah it chose); a side panel has none, and without a plan the tray places itself.
    if (m_hostRoom && !in.panelWidth)
        in.room = m_hostRoom;
    // Must be stored before relayout, which passes a pointer to m_inputs instead of taking the
    // snapshot as an argument.
    m_inputs = in;
    // The tray state is given the inputs once there is a surah and an area. The gallery card goes
    // first, as it can change the extra tool, the kept card and the card count that the state
    // starts from.
    if (m_surah > 0 && !m_areaSize.isEmpty()) {
        openGalleryCard();
        m_tray->setInputs(m_inputs);
        if (m_surahName.isEmpty())
            m_tray->ensureSurahNames();
    }
    relayout();
    // Both signals wait until the frame is laid, so their listeners read a frame that matches the
    // new inputs.
    emit inputsChanged();
    if (askMoved)
        emit roomAskChanged();
}

void AyahTrayOverlayState::relayout()
{
    // Without an area there is nothing to lay out, so the last frame stays and no signal is sent.
    if (m_areaSize.isEmpty())
        return;
    AyahTrayFrameInputs in;
    in.tray = &m_inputs;
    in.compact = m_compact;
    in.hasDetent = true;
    in.windowSize = m_windowSize;
    in.ayahGeneration = m_tray->ayahGeneration();
    in.viewportFraction = m_tray->viewportFraction();
    in.fit = m_fitting->frameFit();
    // The layout depends on its own last result: the height stored after one pass is handed to the
    // next. The fitting does not supply it, so it is filled in after frameFit.
    in.fit.previousCardHeight = m_previousCardHeight;
    m_frame = layOutAyahTrayFrame(in);
    m_previousCardHeight = m_frame.cardHeight;
    // The fitting takes the new frame before its motion curve is read, so the easing belongs to
    // this layout. frameChanged comes last because the view reads the frame and the easing
    // together.
    m_fitting->takeLayout(m_frame, m_compact, m_detent);
    m_motionEasing = ayahTrayEasingOf(m_fitting->motionNow());
    // Shared state outside this object; closeWith reads it to choose between sliding out and
    // another exit.
    AyahTrayExit::docked() = m_frame.exitDocked;
    emit frameChanged();
}

void AyahTrayOverlayState::closeWith()
{
    if (m_closing)
        return;
    // Set before the signal, so a second close during the exit does nothing. Inputs are ignored
    // from here on until the host sets open to false and then to true, since setOpen(true) returns
    // early while m_open is still true.
    m_closing = true;
    // The tray slides out when it is docked and its card is not above; any other exit reports a
    // velocity of 0.
    const bool slideOut = AyahTrayExit::docked() && !m_frame.cardAbove;
    emit closeRequested(slideOut, slideOut ? AyahTrayExit::velocity() : 0.0);
}

QString AyahTrayOverlayState::form() const
{
    // The cases are listed without a default, so a compiler that warns about unhandled enum values
    // points here when a form is added. Until then a new form would read as "column".
    switch (m_frame.form) {
    case AyahTrayForm::WideSpread:
        return u"wide"_s;
    case AyahTrayForm::SidePanel:
        return u"side"_s;
    case AyahTrayForm::PhoneLandscape:
        return u"landscape"_s;
    case AyahTrayForm::Column:
        break;
    }
    return u"column"_s;
}

QString AyahTrayOverlayState::title() const
{
    // In the app's numerals, like every number the tray shows (the listening card's own texts).
    const QString name = m_surahName.isEmpty() ? m_tray->surahName(m_surah) : m_surahName;
    return name + u' ' + formatNumerals(QString::number(m_ayah));
}

void AyahTrayOverlayState::openGalleryCard()
{
    // In test mode, SQ_GALLERY_CARD=<tool name> starts a fresh tray on that tool's card, as
    // opening the tool from the first card would.
    if (m_galleryCardChecked)
        return;
    // Set before the tests, so the variable is looked at once per opening; setOpen clears the
    // flag. Without it every pass of inputsMoved would force the tray back to that card.
    m_galleryCardChecked = true;
    if (!isTestMode() || AyahTrayCards::keepCard())
        return;
    const std::optional<TrayTool> tool = trayToolNamed(qEnvironmentVariable("SQ_GALLERY_CARD").trimmed());
    if (!tool)
        return;
    const TrayOpenPlan plan = trayOpenToolPlan(*tool, TrayTools::prefs(), m_hasWordCard, std::nullopt);
    if (plan.mergedTab)
        m_mergedTab.insert(int(plan.mergedTab->first), plan.mergedTab->second);
    if (plan.extraTool)
        AyahTrayCards::setExtraTool(trayToolName(*plan.extraTool));
    if (plan.card)
        AyahTrayCards::setKeepCard(*plan.card);
    // The plan may have added an extra tool, which cardTools includes, so the count is handed over
    // again.
    m_tray->setCardToolCount(int(cardTools().size()));
}

QString AyahTrayOverlayState::hafsLine() const
{
    return trayHafsNumberLine(m_surah, m_ayah);
}

QUrl AyahTrayOverlayState::studyCardUrl(const QString& tool)
{
    return TrayStudyCards::registeredCardOf(tool);
}

int AyahTrayOverlayState::cardCount() const
{
    // The first card is not a tool, hence the extra one: five tools give six cards, numbered 0 to
    // 5.
    return int(cardTools().size()) + 1;
}

QVariantList AyahTrayOverlayState::toolsValue() const
{
    QVariantList out;
    for (TrayTool t : cardTools())
        out.append(QVariantMap{{u"tool"_s, int(t)}, {u"name"_s, trayToolName(t)}, {u"label"_s, trayToolLabel(t)},
                               {u"description"_s, trayToolDescription(t)}, {u"glyph"_s, int(trayToolGlyph(t))},
                               {u"merged"_s, TrayTools::compact() && tray_tools::isMergeHead(t)}});
    return out;
}

namespace {

std::optional<TrayTool> trayExtraTool()
{
    const std::optional<QString> name = AyahTrayCards::extraTool();
    return name ? trayToolNamed(*name) : std::nullopt;
}

QVariantMap trayRowValue(const TrayToolRow& r, int tool)
{
    // Flattens a row for QML. A missing count or glyph becomes an invalid QVariant, which QML sees
    // as undefined, so "no count" stays distinct from a count of 0.
    const CardActionRow& row = r.row;
    return {{u"tool"_s, tool},
            {u"icon"_s, row.icon},
            {u"regular"_s, r.regular},
            {u"count"_s, row.count ? QVariant(*row.count) : QVariant()},
            {u"glyph"_s, row.glyph ? QVariant(int(*row.glyph)) : QVariant()},
            {u"title"_s, row.title},
            {u"subtitle"_s, row.subtitle},
            {u"dimmed"_s, row.dimmed},
            {u"dark"_s, row.dark},
            {u"ink"_s, row.ink},
            {u"muted"_s, row.muted},
            {u"line"_s, row.line},
            {u"iconColor"_s, row.shownIconColor()},
            {u"chevron"_s, row.chevron}};
}

// One of the card's own rows (not a tool): `action` names what its tap does.
QVariantMap trayPlainRow(TrayGlyph glyph, int icon, const QString& title, const QString& subtitle,
                         const QString& action, const TrayRowInk& ink)
{
    TrayToolRow r;
    r.row.icon = icon;
    r.row.glyph = glyph;
    r.row.title = title;
    r.row.subtitle = subtitle;
    r.row.dark = ink.dark;
    r.row.ink = ink.text;
    r.row.muted = ink.secondary;
    r.row.line = ink.rule;
    r.row.iconColor = ink.secondary;
    // The tool number -1 marks a row without a tool, and openToolCard refuses negative numbers.
    // The view has to go by "action" for these rows.
    QVariantMap value = trayRowValue(r, -1);
    value.insert(u"action"_s, action);
    return value;
}

} // namespace

// Worked out afresh at each call from the preferences, the word card and the extra tool. Nothing
// here tells the tray state, so whoever changes one of those must pass on the new count, as
// toolsMoved does.
QList<TrayTool> AyahTrayOverlayState::cardTools() const
{
    return trayCardTools(TrayTools::prefs(), m_hasWordCard, trayExtraTool());
}

bool AyahTrayOverlayState::fullTray() const
{
    return TrayTools::mode() == TrayMode::Full;
}

bool AyahTrayOverlayState::allToolsShown() const
{
    return AyahTrayCards::allToolsShown();
}

void AyahTrayOverlayState::setHasWordCard(bool has)
{
    if (m_hasWordCard == has)
        return;
    m_hasWordCard = has;
    toolsMoved();
}

void AyahTrayOverlayState::setBookmarked(bool bookmarked)
{
    if (m_bookmarked == bookmarked)
        return;
    m_bookmarked = bookmarked;
    toolsMoved();
}

void AyahTrayOverlayState::toolsMoved()
{
    // The count goes to the tray state before the signals, so listeners that jump to a card meet
    // the right range. toolsChanged is sent on each call, for rows whose content may differ;
    // cardToolsChanged only when the list of cards or the compact setting differs, sparing the
    // view a rebuild of its pages.
    const QList<TrayTool> tools = cardTools();
    m_tray->setCardToolCount(int(tools.size()));
    ++m_toolsRevision;
    emit toolsChanged();
    const bool compact = TrayTools::compact();
    if (tools != m_shownCardTools || compact != m_shownCompact) {
        m_shownCardTools = tools;
        m_shownCompact = compact;
        emit cardToolsChanged();
    }
}

void AyahTrayOverlayState::onTrayTools()
{
    if (m_closing || !m_tray->mounted())
        return;
    if (TrayTools::mode() != m_lastMode) {
        m_lastMode = TrayTools::mode();
        // The extra tool goes before toolsMoved, or the card list would still hold its card. The
        // tray's index and the shared shown card are both set to 0 so that they agree.
        AyahTrayCards::setExtraTool(std::nullopt);
        m_tray->closeMenu();
        m_tray->setCardIndex(0);
        AyahTrayCards::setShownCard(0);
        toolsMoved();
        // After the next frame the carousel shows card 0 without animating.
        QPointer<AyahTrayOverlayState> self(this);
        // By the time this runs the overlay may have been destroyed, closed or unmounted, so all
        // three are tested again before the signal.
        FrameScheduler::instance().runAfterFrame(this, [self] {
            if (self && !self->m_closing && self->m_tray->mounted())
                emit self->firstCardRequested();
        });
        return;
    }
    toolsMoved();
}

QList<TrayToolRow> AyahTrayOverlayState::currentRows() const
{
    return trayToolRows(trayToolStudyOf(*m_tray, m_surahName), currentTrayRowInk());
}

QVariantMap AyahTrayOverlayState::eightCard(double width, double height)
{
    // Builds the compact first card: the eight tiles, the remaining tools in groups, and two rows
    // of the card's own. The titles are gathered along the way because the layout measures them,
    // and the room comes from the last frame, so the result follows the last relayout.
    const TrayRowInk ink = currentTrayRowInk();
    const QList<TrayToolRow> rows = currentRows();
    QVariantList eight;
    QStringList eightTitles;
    QStringList allTitles;
    for (TrayTool tool : TrayTools::eightTools()) {
        if (const auto row = trayCompactRow(tool, rows, m_hasWordCard, ink)) {
            eight << trayRowValue(*row, int(tool));
            eightTitles << row->row.title;
            allTitles << row->row.title;
        }
    }
    QVariantList groups;
    int rest = 0;
    for (const TrayToolGroup& group : TrayTools::restOfEight()) {
        QVariantList groupRows;
        for (TrayTool tool : group.tools) {
            if (const auto row = trayCompactRow(tool, rows, m_hasWordCard, ink)) {
                groupRows << trayRowValue(*row, int(tool));
                allTitles << row->row.title;
            }
        }
        // A group with no row to show is left out, title and all, and "rest" counts only the rows
        // that are shown: groups of 3, 0 and 4 rows give two groups and a count of 7. The two
        // extra rows are not counted.
        if (groupRows.isEmpty())
            continue;
        rest += int(groupRows.size());
        groups << QVariantMap{{u"title"_s, group.title}, {u"rows"_s, groupRows}};
    }
    const QVariantList extras = {
        trayPlainRow(TrayGlyph::Sliders, 0xF1DE, u"اختيار الأدوات"_s, u"ما يظهر في هذا الدرج من أدوات الدراسة"_s,
                     u"choose"_s, ink),
        trayPlainRow(TrayGlyph::TextSelect, 0xF246, u"تحديد عدة آيات"_s,
                     u"إلى آية أخرى، لنسخها ومشاركتها نصًّا أو صورة"_s, u"range"_s, ink),
    };
    for (const QVariant& extra : extras)
        allTitles << extra.toMap().value(u"title"_s).toString();

    TrayEightRoom room;
    room.height = height;
    room.listOpen = AyahTrayCards::allToolsShown();
    room.hasWantHeight = true;
    room.tallestHeight = m_frame.tallestHeight;
    room.cardHeight = m_frame.cardHeight;
    room.selfSizing = m_frame.selfSizing;
    // The window's text size, capped by the layout so a title word never breaks in its tile.
    const TrayEightLayout layout = layOutTrayEightCard(width, eightTitles, allTitles, bodyTextFactor(), room, m_titleWidths);
    return {{u"eight"_s, eight},
            {u"groups"_s, groups},
            {u"extras"_s, extras},
            {u"restCount"_s, rest},
            {u"restCountText"_s, formatNumerals(QString::number(rest))},
            {u"columns"_s, layout.columns},
            {u"scale"_s, layout.scale},
            {u"dense"_s, layout.dense},
            {u"labelShown"_s, layout.labelShown},
            {u"open"_s, AyahTrayCards::allToolsShown()}};
}

QVariantList AyahTrayOverlayState::actionRows() const
{
    // Rows with content come first and dimmed ones after, each part keeping the user's order: A, B
    // (dimmed), C comes out as A, C, B. Tools without a row are skipped.
    const QList<TrayToolRow> rows = currentRows();
    QVariantList live;
    QVariantList dimmed;
    for (TrayTool tool : trayShownTools(TrayTools::prefs(), m_hasWordCard)) {
        const TrayToolRow* row = trayRowOf(rows, tool);
        if (!row)
            continue;
        (row->row.dimmed ? dimmed : live) << trayRowValue(*row, int(tool));
    }
    return live + dimmed;
}

QVariantMap AyahTrayOverlayState::mergedCard(int head) const
{
    // The number comes from the view, so its range is checked before it is cast to a TrayTool. A
    // tool that heads no merged card gives an empty map as well.
    if (head < 0 || head >= kTrayToolCount)
        return {};
    const QList<TrayTool> parts = tray_tools::mergeGroupOf(TrayTool(head));
    if (parts.isEmpty())
        return {};
    const QList<TrayToolRow> rows = currentRows();
    QVariantList out;
    int firstWithContent = -1;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const TrayToolRow* row = trayRowOf(rows, parts[i]);
        const bool content = row && !row->row.dimmed;
        if (content && firstWithContent < 0)
            firstWithContent = int(i);
        // The count is read from the number that leads the row's subtitle. A missing row or number
        // gives 0, which is shown as empty text.
        const int count = row ? trayLeadingCount(row->row.subtitle).value_or(0) : 0;
        out << QVariantMap{{u"tool"_s, int(parts[i])},
                           {u"name"_s, trayToolName(parts[i])},
                           {u"label"_s, parts[i] == TrayTool::WordMeanings ? u"الغريب"_s
                                        : parts[i] == TrayTool::Topics     ? u"موضوع الآية"_s
                                                                           : trayToolLabel(parts[i])},
                           {u"count"_s, count},
                           {u"countText"_s, count > 0 ? formatNumerals(QString::number(count)) : QString()},
                           {u"hasContent"_s, content},
                           {u"glyph"_s, int(trayToolGlyph(parts[i]))}};
    }
    // A tab chosen earlier wins even if it has no content now; otherwise the first part with
    // content is taken, or part 0 when none has any. With three parts of which the last two have
    // content, the result is 1, and a stored 5 is clamped to 2. The clamp needs at least one part,
    // which the empty check above ensures.
    int selected = m_mergedTab.contains(head) ? m_mergedTab.value(head) : std::max(0, firstWithContent);
    selected = std::clamp(selected, 0, int(parts.size()) - 1);
    return {{u"parts"_s, out}, {u"selected"_s, selected}};
}

void AyahTrayOverlayState::selectMergedTab(int head, int index)
{
    Haptics::selectionClick();
    // The index is stored as given; mergedCard clamps it when it is read.
    m_mergedTab.insert(head, index);
    ++m_mergedTabsRevision;
    emit mergedTabsChanged();
    toolsMoved();
}

int AyahTrayOverlayState::mergedTabOf(int head) const
{
    // A head without a merged card yields an empty map, whose missing value converts to 0.
    return mergedCard(head).value(u"selected"_s).toInt();
}

void AyahTrayOverlayState::openWordStudy()
{
    if (m_closing)
        return;
    const int current = m_tray->cardIndex();
    const TrayWordStudyOpening opening = trayOpenWordStudy(current, TrayTools::compact(), cardTools());
    if (opening.remember)
        m_wordStudyReturn = *opening.remember;
    // Calls openToolCard and not openTool, which sends the word study tool straight back here and
    // would never end. The return place is stored first, before the jump changes the current card.
    if (opening.asTool)
        openToolCard(int(TrayTool::WordStudy));
    else if (opening.jumpTo && m_tray->carouselAttached())
        openCard(*opening.jumpTo);
}

void AyahTrayOverlayState::backFromWordStudy()
{
    if (m_closing || !m_tray->carouselAttached())
        return;
    openCard(trayWordStudyBackPage(m_wordStudyReturn, cardTools(), cardCount()));
}

void AyahTrayOverlayState::openTool(int tool)
{
    // The word study tool remembers where it was opened from.
    if (tool == int(TrayTool::WordStudy)) {
        openWordStudy();
        return;
    }
    openToolCard(tool);
}

void AyahTrayOverlayState::openToolCard(int tool)
{
    // Rejects numbers outside the tool range before the cast below, and does nothing once the tray
    // is closing.
    if (tool < 0 || tool >= kTrayToolCount || m_closing)
        return;
    const TrayOpenPlan plan = trayOpenToolPlan(TrayTool(tool), TrayTools::prefs(), m_hasWordCard, trayExtraTool());
    if (plan.mergedTab) {
        m_mergedTab.insert(int(plan.mergedTab->first), plan.mergedTab->second);
        ++m_mergedTabsRevision;
        emit mergedTabsChanged();
    }
    if (plan.extraTool)
        AyahTrayCards::setExtraTool(trayToolName(*plan.extraTool));
    // The card list must hold the extra tool before the jump, or the target card would not exist
    // yet. A changed tab needs it too, since the rows are read again.
    if (plan.mergedTab || plan.extraTool)
        toolsMoved();
    if (!plan.card)
        return;
    Haptics::selectionClick();
    // A later opening wins over a jump still waiting for its frame.
    const int opening = ++m_openings;
    // The counter has gone up already, so a direct jump also cancels one that is still waiting.
    if (!plan.afterFrame) {
        emit jumpToCardRequested(*plan.card);
        return;
    }
    QPointer<AyahTrayOverlayState> self(this);
    const int card = *plan.card;
    // The jump waits a frame when the plan asks for it. If opening 4 is waiting when opening 5
    // arrives, the callback of 4 finds the counter at 5 and stays quiet, so the carousel does not
    // go to the older card.
    FrameScheduler::instance().runAfterFrame(this, [self, card, opening] {
        if (self && !self->m_closing && self->m_tray->mounted() && self->m_openings == opening)
            emit self->jumpToCardRequested(card);
    });
}

void AyahTrayOverlayState::measureEightCard(double contentHeight, double viewport)
{
    // Zero or less from the view means not measured yet and is passed on as empty, so it is not
    // taken for a real height.
    m_fitting->setEightMeasure(contentHeight > 0 ? std::optional(contentHeight) : std::nullopt,
                               viewport > 0 ? std::optional(viewport) : std::nullopt);
}

QVariantMap AyahTrayOverlayState::railWithFirstCard(double pageValue, double pageWidth) const
{
    // The joined state is passed when it is true and left empty otherwise, so the shape rules make
    // their own choice instead of being told false.
    const TrayRailShape shape = trayRailShapeOf(railInsideFirstCard(), fullTray(),
                                                railJoinedOnTop() ? std::optional(true) : std::nullopt);
    const TrayRailTie tie = trayRailWithFirstCard(shape, pageValue, pageWidth);
    return {{u"shift"_s, tie.shift}, {u"opacity"_s, tie.opacity}, {u"hits"_s, tie.hits}};
}

void AyahTrayOverlayState::toggleAllTools()
{
    Haptics::selectionClick();
    const bool open = !AyahTrayCards::allToolsShown();
    // Stored before toolsMoved, because eightCard reads this shared flag when the view asks for
    // its rows again.
    AyahTrayCards::setAllToolsShown(open);
    toolsMoved();
    if (open) {
        // A tray that sizes itself on a spread fits the longer list.
        if (m_frame.spreadFit)
            m_fitting->scheduleFit();
        // Waits a frame so that the longer list has had its turn to be laid out before the view
        // acts on it, and checks again that the tray is still there and open.
        QPointer<AyahTrayOverlayState> self(this);
        FrameScheduler::instance().runAfterFrame(this, [self] {
            if (self && !self->m_closing)
                emit self->allToolsOpened();
        });
    } else {
        // A shorter list can leave the tray too tall, so closing always schedules a fit, whereas
        // opening does so just for a tray fitted on a spread.
        m_fitting->scheduleFit();
    }
}

QVariantMap AyahTrayOverlayState::hiddenLinesChip() const
{
    const AyahTrayHiddenLinesChip chip = ayahTrayHiddenLinesChip(m_hiddenAbove, m_hiddenBelow);
    return {{u"shown"_s, chip.shown}, {u"down"_s, chip.down}, {u"phrase"_s, chip.phrase}, {u"spoken"_s, chip.spoken}};
}

void AyahTrayOverlayState::revealHiddenLines()
{
    // Worked out again at the tap, since the hidden lines may have changed after the chip was
    // drawn. The signal carries 1 for down and -1 for up.
    const AyahTrayHiddenLinesChip chip = ayahTrayHiddenLinesChip(m_hiddenAbove, m_hiddenBelow);
    if (!chip.shown)
        return;
    Haptics::selectionClick();
    emit revealHiddenLinesRequested(chip.down ? 1 : -1);
}

void AyahTrayOverlayState::quickMark(int colour)
{
    if (colour < 0 || colour > 5)
        return;
    // A future that is already finished stands in when there is no marks object or it lacks the
    // method, so the tray is handed a valid future either way.
    QFuture<void> stored = QtFuture::makeReadyFuture();
    if (m_marks) {
        // The method is looked up by its signature at run time, so the marks object needs no
        // shared type. The call is direct because the returned future must be filled in before it
        // goes to the tray; a queued call could not return a value.
        const QMetaObject* meta = m_marks->metaObject();
        if (meta->indexOfMethod("quickMarkSelectedAyah(int)") >= 0)
            QMetaObject::invokeMethod(m_marks, "quickMarkSelectedAyah", Qt::DirectConnection,
                                      Q_RETURN_ARG(QFuture<void>, stored), Q_ARG(int, colour));
    }
    m_tray->quickMark(colour, stored);
}

bool AyahTrayOverlayState::reducedMotion() const
{
    return ReducedMotion::enabled();
}

double AyahTrayOverlayState::textScale() const
{
    return StudyTextScale::instance()->current();
}

void AyahTrayOverlayState::bodyPointerDown(double y)
{
    m_fitting->bodyPointerDown(y, double(m_clock.nowMs()));
}

void AyahTrayOverlayState::bodyPointerMove(double y)
{
    m_fitting->bodyPointerMove(y, double(m_clock.nowMs()));
}

void AyahTrayOverlayState::carouselPage(double page)
{
    // The page can be fractional during a swipe and is rounded to the nearest card: 1.4 gives 1
    // and 1.5 gives 2. With six cards 7.2 is clamped to 5. A page that is not finite gives 0, as
    // rounding it would have no defined result.
    const int card = std::isfinite(page) ? std::clamp(int(std::lround(page)), 0, cardCount() - 1) : 0;
    AyahTrayCards::setShownCard(card);
    // The shared shown card is written each time, but the tray's index only when it differs, so
    // scrolling within one card does not set it over and over.
    if (card != m_tray->cardIndex())
        m_tray->setCardIndex(card);
}

void AyahTrayOverlayState::setCarouselScrolling(bool scrolling)
{
    m_fitting->setCarouselScrolling(scrolling);
    // A scroll of the carousel that ends schedules a fit (depth 0).
    if (!scrolling)
        m_fitting->scheduleFit();
}

void AyahTrayOverlayState::recordScrollMetrics(int page, int depth, double viewport)
{
    m_fitting->recordScrollMetrics(page, depth, viewport);
}

void AyahTrayOverlayState::setMeasuredBoxHeight(double height)
{
    // As with the eight card, a height of zero or less means there is no measure.
    m_fitting->setMeasuredBoxHeight(height > 0 ? std::optional<double>(height) : std::nullopt);
}

void AyahTrayOverlayState::openCard(int card)
{
    // The range is never empty, because cardCount is at least 1 for the first card.
    card = std::clamp(card, 0, cardCount() - 1);
    Haptics::selectionClick();
    emit jumpToCardRequested(card);
}

QVariantMap AyahTrayOverlayState::headerLayout(bool partMode, bool hasSubtitle, bool showFontStepper, bool hasExpand,
                                               bool hasTrailing) const
{
    // The caller says what the header holds, while the compact flag is the overlay's own. The
    // rules return the padding as left and right, which are handed to the view as start and end.
    AyahTrayHeaderAsk ask;
    ask.compact = m_compact;
    ask.partMode = partMode;
    ask.hasSubtitle = hasSubtitle;
    ask.showFontStepper = showFontStepper;
    ask.hasExpand = hasExpand;
    ask.hasTrailing = hasTrailing;
    const AyahTrayHeaderLayout l = ayahTrayHeaderLayout(ask);
    return {
        {u"shown"_s, l.shown},
        {u"iconAndTitle"_s, l.iconAndTitle},
        {u"subtitle"_s, l.subtitle},
        {u"paddingStart"_s, l.padding.left()},
        {u"paddingTop"_s, l.padding.top()},
        {u"paddingEnd"_s, l.padding.right()},
        {u"paddingBottom"_s, l.padding.bottom()},
        {u"stepper"_s, l.stepper},
        {u"stepperGap"_s, l.stepperGap},
        {u"expandHeadButton"_s, l.expandHeadButton},
        {u"expandIconButton"_s, l.expandIconButton},
        {u"expandGap"_s, l.expandGap},
        {u"trailing"_s, l.trailing},
        {u"flexibleSpace"_s, l.flexibleSpace},
    };
}

bool AyahTrayOverlayState::canIncreaseText() const
{
    return trayFontStepperCanIncrease(textScale());
}

bool AyahTrayOverlayState::canDecreaseText() const
{
    return trayFontStepperCanDecrease(textScale());
}

void AyahTrayOverlayState::changeTextSize(int step)
{
    // A step beyond either end of the scale is refused here, using the same tests that the view
    // reads for its two buttons.
    if ((step > 0 && !canIncreaseText()) || (step < 0 && !canDecreaseText()))
        return;
    m_tray->changeTrayFontLevel(step);
}

bool AyahTrayOverlayState::copyShown(const QString& text)
{
    return ayahTrayCopyShown(text);
}

double AyahTrayOverlayState::controlFill(bool enabled)
{
    return ayahTrayControlAlphas(enabled).fill;
}

double AyahTrayOverlayState::controlContent(bool enabled)
{
    return ayahTrayControlAlphas(enabled).content;
}

void AyahTrayOverlayState::dispose()
{
    // The flag goes first, as in setOpen(false), but m_open is left alone and openChanged is not
    // sent. The stored inputs remain, and a later change of open from false to true mounts the
    // tray again.
    m_closing = true;
    m_tray->dispose();
}

} // namespace sq
