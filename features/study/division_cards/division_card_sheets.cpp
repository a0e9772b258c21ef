/*
 * Creates the card objects, opens them through a QML presenter and settles a future once each has
 * closed. show() hands the card to QML, which reads the getters; closed() brings back a key, run()
 * maps it to a callback, and only then does the promise finish. Wording and choice of buttons come
 * from the rule functions, whose results the sheets turn into variant maps and lists. A card is
 * made with new and schedules its own deletion when it is answered.
 */
#include "features/study/division_cards/division_card_sheets.h"

#include "core/numerals/numerals.h"
#include "core/platform/debug_log.h"
#include "core/platform/haptics.h"
#include "core/platform/reduced_motion.h"
#include "features/study/division_cards/division_card_rules.h"
#include "features/study/shared/study_presenter.h"

#include <QtCore/QPointer>
#include <QtCore/QPromise>
#include <QtQml/QJSEngine>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

QVariantMap buttonValue(const DivisionCardButton& button)
{
    return {{u"key"_s, button.key}, {u"label"_s, button.label}, {u"glyph"_s, button.glyph},
            {u"primary"_s, button.primary}};
}

QVariantList buttonValues(const QList<DivisionCardButton>& buttons)
{
    QVariantList out;
    for (const DivisionCardButton& button : buttons)
        out.append(buttonValue(button));
    return out;
}

QString stateName(HizbCellState state)
{
    switch (state) {
    case HizbCellState::current:
        return u"current"_s;
    case HizbCellState::passed:
        return u"passed"_s;
    case HizbCellState::upcoming:
        break;
    }
    return u"upcoming"_s;
}

// Calling an empty std::function throws std::bad_function_call, so an action that was not given is
// skipped.
void runIf(const std::function<void()>& action)
{
    if (action)
        action();
}

} // namespace

// ---------------------------------------------------------------------------------------

DivisionCardSheet::DivisionCardSheet()
    : m_closed(std::make_shared<QPromise<void>>())
    , m_reducedMotion(ReducedMotion::enabled())
{
    m_closed->start();
}

DivisionCardSheet::~DivisionCardSheet()
{
    // Covers a card destroyed while still open, for example with the engine that show() makes its
    // parent. A QPromise destroyed unfinished would cancel its future, so it is finished here and
    // the waiting caller sees a normal end.
    if (!m_answered)
        m_closed->finish();
}

QFuture<void> DivisionCardSheet::future() const
{
    return m_closed->future();
}

void DivisionCardSheet::closed(const QVariant& key, int thumn)
{
    if (m_answered)
        return;
    // Set before the action runs, so a second call made from inside it returns above, and the
    // destructor does not finish the promise again.
    m_answered = true;
    // Deletion waits for the event loop, so the card still exists for run() and finish() below and
    // for the QML call that led here.
    deleteLater();
    // The promise settles after the action, so a caller waiting for the sheet sees what it did.
    const QString name = key.typeId() == QMetaType::QString ? key.toString() : QString();
    // An invalid variant, as show() passes on failure, or a key of another type leaves the name
    // empty: no action runs, but the promise still finishes.
    if (!name.isEmpty())
        run(name, thumn);
    m_closed->finish();
}

void DivisionCardSheet::cellTapped()
{
    Haptics::selectionClick();
}

// ---------------------------------------------------------------------------------------

SurahCardSheet::SurahCardSheet(SurahCardActions actions, SurahCardData data)
    : m_actions(std::move(actions))
    , m_data(std::move(data))
{
}

QString SurahCardSheet::number() const
{
    return formatNumerals(QString::number(m_data.surah.num));
}

QVariantList SurahCardSheet::chips() const
{
    QVariantList out;
    for (const SurahCardChip& chip : surahCardChips(m_data))
        out.append(QVariantMap{{u"text"_s, chip.text}, {u"glyph"_s, chip.glyph}, {u"regular"_s, chip.regular}});
    return out;
}

QVariantList SurahCardSheet::buttons() const
{
    return buttonValues(surahCardButtons(m_actions));
}

QString SurahCardSheet::layoutFor(double width) const
{
    switch (surahCardLayout(width)) {
    case SurahCardLayout::columns:
        return u"columns"_s;
    case SurahCardLayout::buttonRow:
        return u"row"_s;
    case SurahCardLayout::buttonColumn:
        break;
    }
    return u"column"_s;
}

// The strings must match the keys that surahCardButtons() gives its buttons, since an unmatched
// key closes the card without running anything. The thumun number has no use here.
void SurahCardSheet::run(const QString& key, int)
{
    if (key == u"play")
        runIf(m_actions.play);
    else if (key == u"recite")
        runIf(m_actions.recite);
    else if (key == u"tafsir")
        runIf(m_actions.tafsir);
    else if (key == u"export")
        runIf(m_actions.exportSurah);
}

// ---------------------------------------------------------------------------------------

ThumnCardSheet::ThumnCardSheet(ThumnCardActions actions, ThumnCardData data)
    : m_actions(std::move(actions))
    , m_data(std::move(data))
{
}

QString ThumnCardSheet::headline() const
{
    return thumnHeadline(m_data.mark);
}

QString ThumnCardSheet::details() const
{
    return thumnDetailsLine(m_data);
}

QVariantList ThumnCardSheet::cells() const
{
    QVariantList out;
    for (const HizbTrackCell& cell : hizbTrackCells(m_data, bool(m_actions.goToThumn))) {
        out.append(QVariantMap{{u"label"_s, cell.label},
                               {u"state"_s, stateName(cell.state)},
                               {u"thumn"_s, cell.thumn.value_or(0)},
                               {u"tappable"_s, cell.tappable},
                               {u"accessibleName"_s, cell.accessibleName}});
    }
    return out;
}

QString ThumnCardSheet::caption() const
{
    return thumnTrackCaption(m_data.mark);
}

QVariantMap ThumnCardSheet::openingBox() const
{
    const std::optional<ThumnOpeningBox> box = thumnOpeningBox(m_data);
    if (!box)
        return {};
    return {{u"heading"_s, box->heading}, {u"opening"_s, box->opening.value_or(QString())}, {u"place"_s, box->place}};
}

QVariantMap ThumnCardSheet::listen() const
{
    // Each getter of the plan builds it anew. Nothing changes m_data or m_actions after
    // construction, so the results agree with one another and the properties can be CONSTANT.
    const ThumnActionPlan plan = thumnActionPlan(m_data, m_actions);
    return plan.listen ? buttonValue(*plan.listen) : QVariantMap();
}

QVariantList ThumnCardSheet::secondary() const
{
    return buttonValues(thumnActionPlan(m_data, m_actions).secondary);
}

bool ThumnCardSheet::stepRow() const
{
    return thumnActionPlan(m_data, m_actions).stepRow;
}

int ThumnCardSheet::previous() const
{
    return thumnActionPlan(m_data, m_actions).previous.value_or(0);
}

int ThumnCardSheet::next() const
{
    return thumnActionPlan(m_data, m_actions).next.value_or(0);
}

bool ThumnCardSheet::twoColumns(double width) const
{
    return thumnCardTwoColumns(width);
}

// The first four keys come from thumnActionPlan(). "goTo" has no button there and needs a number
// as well: the default 0 of closed(), which is also what a cell without a thumun carries, and
// anything above 480 are dropped without a call.
void ThumnCardSheet::run(const QString& key, int thumn)
{
    if (key == u"listen")
        runIf(m_actions.listen);
    else if (key == u"reciteThumn")
        runIf(m_actions.reciteThumn);
    else if (key == u"reciteHizb")
        runIf(m_actions.reciteHizb);
    else if (key == u"tafsir")
        runIf(m_actions.tafsir);
    else if (key == u"goTo" && m_actions.goToThumn && thumn >= 1 && thumn <= kThumunCount)
        m_actions.goToThumn(thumn);
}

// ---------------------------------------------------------------------------------------

QFuture<void> DivisionCardSheets::showSurahCard(QQuickItem* context, SurahCardActions actions, SurahCardData data)
{
    return show(context, new SurahCardSheet(std::move(actions), std::move(data)), "openSurahCard");
}

QFuture<void> DivisionCardSheets::showThumnCard(QQuickItem* context, ThumnCardActions actions, ThumnCardData data)
{
    // Comes before show(), so the tick is requested even when no sheet can be opened.
    Haptics::selectionClick();
    return show(context, new ThumnCardSheet(std::move(actions), std::move(data)), "openThumnCard");
}

QFuture<void> DivisionCardSheets::show(QQuickItem* context, DivisionCardSheet* card, const char* method)
{
    // Taken first, because closed() schedules the card for deletion; the future shares the
    // promise's state and outlives the card.
    QFuture<void> closed = card->future();
    QQmlEngine* engine = context && context->window() ? qmlEngine(context) : nullptr;
    // The function names in this QML text have to equal the method strings passed by
    // showSurahCard() and showThumnCard(), as invokeMethod() below looks them up by name.
    QObject* presenter =
        engine ? studyPresenterOf(engine, u"division_cards"_s,
                                  "QtObject {\n"
                                  "    function openSurahCard(context, card) { DivisionCardSheets.openSurahCard(context, card) }\n"
                                  "    function openThumnCard(context, card) { DivisionCardSheets.openThumnCard(context, card) }\n"
                                  "}\n")
               : nullptr;
    if (!presenter) {
        // Finishes the future and schedules the card's deletion; returning without it would leak
        // the card and leave the caller waiting.
        card->closed(QVariant());
        return closed;
    }
    // The engine as parent bounds the card's life if the sheet gives no answer, and C++ ownership
    // keeps the JavaScript garbage collector from deleting it.
    card->setParent(engine);
    QJSEngine::setObjectOwnership(card, QJSEngine::CppOwnership);
    // QML functions with untyped parameters take QVariant arguments, so both pointers are wrapped
    // as QObject* in a variant. If the call fails the card is answered with no key, so the future
    // still finishes.
    if (!QMetaObject::invokeMethod(presenter, method, Q_ARG(QVariant, QVariant::fromValue<QObject*>(context)),
                                   Q_ARG(QVariant, QVariant::fromValue<QObject*>(card)))) {
        debugLog(u"[DivisionCards] "_s, u"cannot open "_s + QLatin1String(method));
        card->closed(QVariant());
    }
    return closed;
}

} // namespace sq
