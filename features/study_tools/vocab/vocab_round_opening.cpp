/*
 * Opens a vocabulary round from the reader: loads the sources, memory and surah names, shows the
 * source sheet, draws the questions and pushes the round screen. openingSteps carries the whole
 * sequence as one coroutine, and showSheet turns the sheet's signals into a future it can wait
 * for. The context item may vanish during a wait, so it is held in a QPointer and checked again
 * before the sheet is shown and before the screen is pushed. The steps end quietly when the sheet
 * is dismissed, no question can be shown or something throws.
 */
#include "features/study_tools/vocab/vocab_round_opening.h"

#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/platform/debug_log.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "data/mushaf_words/mushaf_word_index.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/menu/reader_menu_actions.h"
#include "features/quran/reader_settings/study_screens.h"
#include "features/study_tools/vocab/vocab_library.h"
#include "features/study_tools/vocab/vocab_round_state.h"
#include "features/study_tools/vocab/vocab_source_sheet_state.h"

#include <QtCore/QPointer>
#include <QtCore/QPromise>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <algorithm>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr auto kPresenterUrl = "qrc:/qt/qml/Qirfa/StudyTools/Vocab/qml/VocabSourceSheetPresenter.qml";

// source is an index into the list given to the sheet, and size the number of questions asked for.
// The default of -1 is rejected by the range check in openingSteps.
struct SheetChoice
{
    int source = -1;
    int size = 0;
};

// Shows the sheet over the context; the future gives the choice, none when dismissed. The
// sheet's objects live until its route has closed.
QFuture<std::optional<SheetChoice>> showSheet(QQuickItem* context, VocabSourceSheetState* state)
{
    // Shared because the settle copies in three connections must reach the same promise, which has
    // to outlive this function.
    auto promise = std::make_shared<QPromise<std::optional<SheetChoice>>>();
    promise->start();
    QFuture<std::optional<SheetChoice>> answer = promise->future();
    const auto settle = [promise](std::optional<SheetChoice> choice) {
        // The first answer wins. After a choice the state is still destroyed later, and that
        // signal would otherwise add a second result to a finished promise.
        if (promise->future().isFinished())
            return;
        promise->addResult(choice);
        promise->finish();
    };
    QObject::connect(state, &VocabSourceSheetState::chosen, state,
                     [settle](int source, int size) { settle(SheetChoice{source, size}); });
    QObject::connect(state, &VocabSourceSheetState::dismissed, state, [settle] { settle(std::nullopt); });
    // The fallback for a sheet that goes away without choosing or dismissing: it ends the wait
    // with no choice, so the coroutine is not left suspended.
    QObject::connect(state, &QObject::destroyed, [settle] { settle(std::nullopt); });

    QQmlEngine* engine = qmlEngine(context);
    QQmlComponent component(engine, QUrl(QString::fromLatin1(kPresenterUrl)), QQmlComponent::PreferSynchronous);
    QObject* presenter = engine ? component.createWithInitialProperties({{u"state"_s, QVariant::fromValue(state)}}) : nullptr;
    if (!presenter) {
        debugLog(u"vocab: "_s, engine ? component.errorString() : u"no engine"_s);
        // Deleting the state fires destroyed, which settles the answer with no choice, so the
        // caller handles a failed load like a dismissal.
        state->deleteLater();
        return answer;
    }
    // Ties the presenter's life to the state's: deleting the state, after closed or with the
    // context, also removes the presenter.
    presenter->setParent(state);
    // The string form is needed because closed is declared in QML, so there is no C++ member to
    // point to.
    QObject::connect(presenter, SIGNAL(closed()), state, SLOT(deleteLater()));
    // A sheet taken down with its window never reports its close.
    QObject::connect(context, &QObject::destroyed, state, &QObject::deleteLater);
    const double height = context->window() ? context->window()->height() : context->height();
    QMetaObject::invokeMethod(presenter, "show", Q_ARG(QVariant, QVariant::fromValue(context)),
                              Q_ARG(QVariant, vocabSheetFraction(height)));
    return answer;
}

void storeLastChoice(VocabLastChoice choice)
{
    Preferences::ready().then(QCoreApplication::instance(), [choice](PreferenceStore* store) {
        if (store)
            store->setString(VocabLastChoice::kKey, choice.text());
    });
}

VocabLastChoice readLastChoice(PreferenceStore* store)
{
    return VocabLastChoice::parse(store ? store->getString(VocabLastChoice::kKey) : std::nullopt);
}

CoFuture<void> openingSteps(QPointer<QQuickItem> context, VocabLibrary* library)
{
    try {
        QuranController* controller = ServiceRegistry::global().tryFind<QuranController>();
        const int page = controller && controller->currentPage() > 0 ? controller->currentPage() : 1;
        // All three loads are started before the first is awaited, so they can overlap and don't
        // add up their delays.
        QFuture<QList<VocabSource>> sourcesLoad = library->sources(page);
        QFuture<VocabMemory> memoryLoad = VocabMemory::load();
        QFuture<QHash<int, QString>> namesLoad = library->surahNames();
        const QList<VocabSource> sources = co_await sourcesLoad;
        VocabMemory memory = co_await onUiThread(memoryLoad);
        QHash<int, QString> names = co_await onUiThread(namesLoad);
        const VocabLastChoice preset = readLastChoice(co_await onUiThread(Preferences::ready()));
        if (!context || !context->isVisible() || !context->window())
            co_return;

        // Has no parent; showSheet arranges its deletion on close, on a failed presenter and when
        // the context is destroyed.
        auto* state = new VocabSourceSheetState(sources, memory, preset);
        const std::optional<SheetChoice> choice = co_await showSheet(context, state);
        if (!choice || choice->source < 0 || choice->source >= sources.size())
            co_return;
        const VocabSource& source = sources[choice->source];
        // Stored before the questions are drawn, so the choice is remembered even if none of them
        // can be shown.
        storeLastChoice({source.kind, choice->size});

        const QList<VocabItem> picked = pickVocabRound(source.items, memory, choice->size);
        QList<int> pages;
        for (const VocabItem& item : picked)
            pages.append(item.page);
        const QMap<int, MushafWordIndexPtr> indexes = co_await library->printedPages(pages);
        // A question whose page index is missing, or lacks one of its words, is dropped and not
        // replaced, so the round may be shorter than the chosen size.
        const QList<VocabItem> kept = vocabItemsOnPages(picked, indexes);
        if (kept.isEmpty() || !context)
            co_return;
        // source refers into sources, which lives in this coroutine's frame, so it is still valid
        // here after the waits. The setup also receives the requested size next to the kept items,
        // since the two can differ.
        VocabRoundState::Setup setup{source,
                                     kept,
                                     indexes,
                                     std::move(memory),
                                     std::move(names),
                                     choice->size,
                                     [library](const QList<int>& more) { return library->printedPages(more); },
                                     {}};
        // Until its screen adopts it the round goes with the window it was opened from, which
        // also takes it when no navigator shows the screen.
        QObject* keeper = context->window() ? static_cast<QObject*>(context->window()) : context.data();
        auto* round = new VocabRoundState(std::move(setup), keeper);
        StudyScreens::instance()->push(u"VocabRoundScreen"_s, {{u"round"_s, QVariant::fromValue(static_cast<QObject*>(round))}},
                                       context);
    } catch (...) {
        debugLog(u"vocab: "_s, u"the round could not be opened"_s);
    }
}

} // namespace

double vocabSheetFraction(double height)
{
    if (height <= 0)
        return 0.94;
    // Aims at a sheet 520 units high: a height of 1000 gives 0.52, 400 would give 1.3 and is held
    // to 0.94, and 2000 would give 0.26 and is raised to 0.3. The zero check above avoids the
    // division.
    return std::clamp(520.0 / height, 0.3, 0.94);
}

QList<VocabItem> vocabItemsOnPages(const QList<VocabItem>& picked, const QMap<int, MushafWordIndexPtr>& pages)
{
    QList<VocabItem> kept;
    for (const VocabItem& item : picked) {
        const MushafWordIndexPtr index = pages.value(item.page);
        // value() gives a null pointer for a page not in the map, so the index is tested before it
        // is dereferenced.
        if (index && item.wordsOn(*index))
            kept.append(item);
    }
    return kept;
}

// The library must outlive the round, because the setup's page loader keeps the raw pointer; the
// shared instance used for null is never deleted.
QFuture<void> openVocabRound(QQuickItem* context, VocabLibrary* library)
{
    return openingSteps(context, library ? library : &VocabLibrary::instance()).future();
}

void installVocabRounds()
{
    // The returned future is dropped, as openingSteps catches its own exceptions and the menu has
    // nothing to wait for.
    ReaderMenuActions::setVocabOpener([](QQuickItem* context) { openVocabRound(context); });
}

} // namespace sq
