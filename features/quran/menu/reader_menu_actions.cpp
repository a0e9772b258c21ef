/*
 * Carries out menu commands: run turns an id into an effect through the dispatch table, and
 * perform switches on its kind to call a reader operation, push a screen or browse feature, open
 * the exam or the vocabulary round, or ask for a support action. The reader's operations belong to
 * each object, while the vocabulary opener is shared by the whole process. The context item is
 * passed on to whatever opens something.
 */
#include "features/quran/menu/reader_menu_actions.h"

#include "core/kit/app_toast.h"
#include "core/platform/debug_log.h"
#include "features/quran/menu/reader_menu_dispatch.h"
#include "features/quran/reader_settings/study_screens.h"
#include "features/settings/app_support_actions.h"
#include "features/tasmee/exam/exam_entry.h"

#include <QtCore/QVariantMap>
#include <QtQuick/QQuickItem>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

ReaderMenuActions::VocabOpener& vocabOpener()
{
    // Built on first use, so setVocabOpener can be called at any point of start-up without
    // depending on the order of static initialisation. It starts empty.
    static ReaderMenuActions::VocabOpener opener;
    return opener;
}

void callMenuJs(const QJSValue& function, const QJSValueList& arguments = {})
{
    // A property QML never set holds an undefined value, which is not callable, so its command
    // quietly does nothing.
    if (function.isCallable())
        function.call(arguments);
}

} // namespace

ReaderMenuActions::ReaderMenuActions(QObject* parent)
    : QObject(parent)
{
}

ReaderMenuActions::ReaderMenuActions(ReaderMenuOperations operations, QObject* parent)
    : QObject(parent)
    , m_operations(std::move(operations))
{
}

void ReaderMenuActions::run(QQuickItem* context, const QString& id)
{
    if (const std::optional<ReaderMenuEffect> effect = readerMenuEffectFor(id))
        perform(*effect, context);
}

// The names compared here must match the targets of the Operation rows in the dispatch table;
// another name falls through without effect. For each, the C++ function wins and the QML one is
// the fallback.
void ReaderMenuActions::callOperation(const QString& name)
{
    if (name == u"reciteHere") {
        if (m_operations.reciteHere)
            m_operations.reciteHere();
        else
            callMenuJs(m_reciteHere);
    } else if (name == u"openSearch") {
        if (m_operations.openSearch)
            m_operations.openSearch();
        else
            callMenuJs(m_openSearch);
    } else if (name == u"openAudioDownloads") {
        if (m_operations.openAudioDownloads)
            m_operations.openAudioDownloads();
        else
            callMenuJs(m_openAudioDownloads);
    }
}

void ReaderMenuActions::perform(const ReaderMenuEffect& effect, QQuickItem* context)
{
    using Kind = ReaderMenuEffect::Kind;
    switch (effect.kind) {
    case Kind::Operation:
        callOperation(effect.target);
        return;
    case Kind::Screen: {
        // The map's keys must be the names of properties on the pushed screen. The two callbacks
        // are the QML functions, wrapped as QJSValue, and are added only when the effect asks for
        // them: bookmarks gets both, notes only the jump.
        QVariantMap properties;
        // The screens call the reader back through these; the C++ operations stay here.
        if (effect.withJump)
            properties.insert(u"jumpToPage"_s, QVariant::fromValue(m_jumpToPage));
        if (effect.withReload)
            properties.insert(u"reloadBookmarks"_s, QVariant::fromValue(m_reloadBookmarks));
        // This screen is also told which library collection to show, which the dispatch row has no
        // field for.
        if (effect.target == u"MawsuahSectionsScreen")
            properties.insert(u"collection"_s, u"assets/data/library/mawsuah"_s);
        StudyScreens::instance()->push(effect.target, properties, context);
        return;
    }
    case Kind::Browse:
        StudyScreens::instance()->pushBrowse(effect.target, context);
        return;
    case Kind::Exam:
        openExam(context);
        return;
    case Kind::VocabRound:
        // An empty function tests false, so a tap before the opener is set ends in the log line
        // and not in a thrown bad_function_call.
        if (const VocabOpener& open = vocabOpener())
            open(context);
        else
            debugLog(u"navigation: ", u"no vocabulary round"_s);
        return;
    case Kind::Support: {
        AppSupportActions* support = AppSupportActions::instance();
        if (effect.target == u"help")
            support->openHelp(context);
        else if (effect.target == u"share")
            support->shareApp(context);
        else if (effect.target == u"about")
            support->openAbout(context);
        else if (effect.target == u"support")
            support->openSupport(context);
        return;
    }
    }
}

void ReaderMenuActions::setVocabOpener(VocabOpener opener)
{
    // Replaces the opener for every ReaderMenuActions object, including those already created; an
    // empty one brings back the log line.
    vocabOpener() = std::move(opener);
}

} // namespace sq
