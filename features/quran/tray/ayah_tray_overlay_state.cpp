#include "features/quran/tray/ayah_tray_overlay_state.h"

#include "core/async/clock.h"
#include "core/numerals/numerals.h"
#include "core/platform/haptics.h"
#include "core/platform/reduced_motion.h"
#include "core/schedule/frame_scheduler.h"
#include "core/settings/study_text_scale.h"
#include "features/quran/shared/tray_glyph.h"
#include "features/quran/tray/ayah_tray_card_header.h"
#include "features/quran/tray/ayah_tray_cards.h"
#include "features/quran/tray/ayah_tray_layout.h"

#include <algorithm>
#include <cmath>

namespace sq {

using namespace Qt::Literals::StringLiterals;

// The reader's leaf hosts the tray without planning its room: the tray plans it for the
// detent and held height it keeps, and tells the view when it is dismissed.
class AyahTrayOverlayState::Host : public AyahTrayHost
{
public:
    explicit Host(AyahTrayOverlayState& owner) : m_owner(owner) {}

    bool hasWantHeight() const override { return true; }
    void wantHeight(std::optional<double> height) override
    {
        m_owner.m_heldHeight = height;
        m_owner.inputsMoved();
    }
    bool hasDetent() const override { return true; }
    void detent(int detent, bool) override
    {
        m_owner.m_detent = std::clamp(detent, 0, 2);
        m_owner.m_heldHeight.reset();
        m_owner.inputsMoved();
    }
    void close() override { m_owner.closeWith(); }
    void dismiss() override { m_owner.closeWith(); }

private:
    AyahTrayOverlayState& m_owner;
};

const QList<AyahTrayStandInTool>& ayahTrayStandInTools()
{
    static const QList<AyahTrayStandInTool> tools = {
        {u"tafsir"_s, u"تفسير الآية"_s, u"من كتب التفسير"_s, int(TrayGlyph::BookOpen)},
        {u"translation"_s, u"الترجمة"_s, u"ترجمة معاني الآية"_s, int(TrayGlyph::Languages)},
        {u"asbab"_s, u"أسباب النزول"_s, u"سياق نزول الآية"_s, int(TrayGlyph::Scroll)},
        {u"irab"_s, u"إعراب"_s, u"إعراب كلمات الآية"_s, int(TrayGlyph::ListTree)},
        {u"mutashabihat"_s, u"المتشابهات"_s, u"الآيات المتشابهة لفظًا"_s, int(TrayGlyph::Repeat)},
        {u"wordMeanings"_s, u"معاني الكلمات"_s, u"غريب الكلمات ومعانيها"_s, int(TrayGlyph::TextSearch)},
        {u"balagha"_s, u"البلاغة"_s, u"الأساليب البلاغية في الآية"_s, int(TrayGlyph::Feather)},
        {u"waqafat"_s, u"وقفات"_s, u"تأملات وتدبّرات من أهل العلم"_s, int(TrayGlyph::Lightbulb)},
    };
    return tools;
}

QEasingCurve ayahTrayEasingOf(const AyahTraySpringCurve& curve, int segments)
{
    QEasingCurve easing(QEasingCurve::BezierSpline);
    segments = std::max(1, segments);
    const double h = 1.0 / segments;
    const double d = 1e-4;
    const auto slope = [&](double t) {
        const double a = std::max(0.0, t - d);
        const double b = std::min(1.0, t + d);
        return (curve.transform(b) - curve.transform(a)) / (b - a);
    };
    for (int i = 0; i < segments; ++i) {
        const double t0 = i * h;
        const double t1 = (i + 1) * h;
        const double y0 = curve.transform(t0);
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

AyahTrayOverlayState::AyahTrayOverlayState(Clock& clock, FrameScheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_host(std::make_unique<Host>(*this))
    , m_tray(std::make_unique<AyahTrayState>(*m_host))
    , m_fitting(std::make_unique<AyahTrayFitting>(*m_tray, *m_host, clock, scheduler))
    , m_motionEasing(ayahTrayEasingOf(kAyahTrayRestingCurve))
{
    m_tray->setCardToolCount(int(ayahTrayStandInTools().size()));
    connect(m_fitting.get(), &AyahTrayFitting::rebuildRequested, this, &AyahTrayOverlayState::relayout);
    connect(m_tray.get(), &AyahTrayState::cardIndexChanged, this, &AyahTrayOverlayState::cardIndexChanged);
    connect(m_tray.get(), &AyahTrayState::jumpToCardRequested, this, &AyahTrayOverlayState::jumpToCardRequested);
    connect(m_tray.get(), &AyahTrayState::springInRequested, this, &AyahTrayOverlayState::springInRequested);
    connect(StudyTextScale::instance(), &StudyTextScale::currentChanged, this,
            &AyahTrayOverlayState::textScaleChanged);
}

AyahTrayOverlayState::~AyahTrayOverlayState()
{
    // The fitting and the state go before the host they call.
    m_fitting.reset();
    m_tray.reset();
}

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
SQ_TRAY_SETTER(setCompact, m_compact, bool)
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
    if (m_closing || !m_tray->mounted())
        return;
    const bool newAyah = m_inputs.surah != m_surah || m_inputs.ayah != m_ayah;
    if (newAyah && m_inputs.surah != 0) {
        m_fitting->resetForNewAyah();
        m_heldHeight.reset();
    }
    AyahTrayInputs in;
    in.detent = m_detent;
    in.panelWidth = m_panelWidth > 0 ? std::optional<double>(m_panelWidth) : std::nullopt;
    in.anchorRect = m_anchorRect;
    in.anchorPoint = m_anchorRect.center();
    in.ayahLineRects = m_lines;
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

    // The room: only the column form docks or sits beside the ayah.
    if (!in.panelWidth && !isWideBookSpreadLayout(m_areaSize, m_inSpread) && !m_areaSize.isEmpty()) {
        AyahTrayRoomInputs room;
        room.size = m_areaSize;
        room.compact = m_compact;
        room.detent = m_detent;
        room.lines = in.ayahLineRects;
        room.ayahBox = in.ayahRect.value_or(m_anchorRect);
        room.focus = m_anchorRect;
        room.anchor = m_anchorRect;
        room.heldHeight = m_heldHeight;
        room.insets = QMarginsF(0, m_topInset, 0, m_bottomInset);
        room.keepDocked = m_inputs.room && m_inputs.room->isDock() && !newAyah;
        in.room = resolveAyahTrayRoom(room);
    }
    m_inputs = in;
    if (m_surah > 0 && !m_areaSize.isEmpty())
        m_tray->setInputs(m_inputs);
    relayout();
    emit inputsChanged();
}

void AyahTrayOverlayState::relayout()
{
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
    in.fit.previousCardHeight = m_previousCardHeight;
    m_frame = layOutAyahTrayFrame(in);
    m_previousCardHeight = m_frame.cardHeight;
    m_fitting->takeLayout(m_frame, m_compact, m_detent);
    m_motionEasing = ayahTrayEasingOf(m_fitting->motionNow());
    AyahTrayExit::docked() = m_frame.exitDocked;
    emit frameChanged();
}

void AyahTrayOverlayState::closeWith()
{
    if (m_closing)
        return;
    m_closing = true;
    const bool slideOut = AyahTrayExit::docked() && !m_frame.cardAbove;
    emit closeRequested(slideOut, slideOut ? AyahTrayExit::velocity() : 0.0);
}

QString AyahTrayOverlayState::form() const
{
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
    const QString name = m_surahName.isEmpty() ? toArabicDigits(m_surah) : m_surahName;
    return name + u' ' + toArabicDigits(m_ayah);
}

int AyahTrayOverlayState::cardCount() const
{
    return int(ayahTrayStandInTools().size()) + 1;
}

QVariantList AyahTrayOverlayState::toolsValue() const
{
    QVariantList out;
    for (const AyahTrayStandInTool& t : ayahTrayStandInTools())
        out.append(QVariantMap{{u"name"_s, t.name}, {u"label"_s, t.label}, {u"description"_s, t.description},
                               {u"glyph"_s, t.glyph}});
    return out;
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
    const int card = std::isfinite(page) ? std::clamp(int(std::lround(page)), 0, cardCount() - 1) : 0;
    AyahTrayCards::setShownCard(card);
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
    m_fitting->setMeasuredBoxHeight(height > 0 ? std::optional<double>(height) : std::nullopt);
}

void AyahTrayOverlayState::openCard(int card)
{
    card = std::clamp(card, 0, cardCount() - 1);
    Haptics::selectionClick();
    emit jumpToCardRequested(card);
}

QVariantMap AyahTrayOverlayState::headerLayout(bool partMode, bool hasSubtitle, bool showFontStepper, bool hasExpand,
                                               bool hasTrailing) const
{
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
    m_closing = true;
    m_tray->dispose();
}

} // namespace sq
