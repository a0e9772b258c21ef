/*
 * Opens study screens over the shell by name. push() checks the name against the title table,
 * picks a QML engine, looks for the screen's own file in the second table or falls back to the
 * shared placeholder, and hands a cached component with its properties to ShellNavigation.
 * pushBrowse() resolves a feature name first, then goes through push() with the reader's current
 * surah. The title table decides which names are known, so a name listed only in the file table is
 * refused.
 */
#include "features/quran/reader_settings/study_screens.h"

#include "core/platform/debug_log.h"
#include "core/registry/service_registry.h"
#include "core/study_marks/study_places.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran_shell/shell_navigation.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// One file serves every titled name without a file of its own; push() passes it screenName and a
// title so that it can tell which screen it is shown for.
constexpr auto kStudyStandInUrl = "qrc:/qt/qml/Qirfa/Quran/ReaderSettings/stand_ins/qml/StudyStandInScreen.qml";

// The study screens whose rooms exist, by name; every other name opens the placeholder.
const QHash<QString, QString>& builtStudyScreens()
{
    // Built on the first call and kept for the run. A lookup that misses yields an empty string,
    // which push() reads as "no file of its own".
    static const QHash<QString, QString> screens{
        {u"ReadingStatsScreen"_s, u"qrc:/qt/qml/Qirfa/Quran/ReadingStats/qml/ReadingStatsScreen.qml"_s},
        {u"TafsirReaderScreen"_s, u"qrc:/qt/qml/Qirfa/Library/qml/TafsirReaderScreen.qml"_s},
        {u"VocabRoundScreen"_s, u"qrc:/qt/qml/Qirfa/StudyTools/Vocab/qml/VocabRoundScreen.qml"_s},
        {u"KhatmaScreen"_s, u"qrc:/qt/qml/Qirfa/Khatma/qml/KhatmaScreen.qml"_s},
        {u"TasmeeHistoryScreen"_s, u"qrc:/qt/qml/Qirfa/Tasmee/history/qml/TasmeeHistoryScreen.qml"_s},
        {u"TafsirBooksScreen"_s, u"qrc:/qt/qml/Qirfa/Library/qml/TafsirBooksScreen.qml"_s},
        {u"LibraryPacksScreen"_s, u"qrc:/qt/qml/Qirfa/Library/qml/LibraryPacksScreen.qml"_s},
        {u"NotesScreen"_s, u"qrc:/qt/qml/Qirfa/Study/bookmarks_notes/qml/NotesScreen.qml"_s},
        {u"BookmarksScreen"_s, u"qrc:/qt/qml/Qirfa/Study/bookmarks_notes/qml/BookmarksScreen.qml"_s},
        {u"AyahCardReaderScreen"_s, u"qrc:/qt/qml/Qirfa/Study/card_reader/qml/AyahCardReaderScreen.qml"_s},
        {u"SurahInfoScreen"_s, u"qrc:/qt/qml/Qirfa/Study/surah_info/qml/SurahInfoScreen.qml"_s},
        {u"FeatureBrowseScreen"_s, u"qrc:/qt/qml/Qirfa/Study/feature_browse/qml/FeatureBrowseScreen.qml"_s},
        {u"MawsuahSectionsScreen"_s, u"qrc:/qt/qml/Qirfa/Mawsuah/qml/MawsuahSectionsScreen.qml"_s},
        {u"MawsuahTopicsScreen"_s, u"qrc:/qt/qml/Qirfa/Mawsuah/qml/MawsuahTopicsScreen.qml"_s},
        {u"MawsuahArticleScreen"_s, u"qrc:/qt/qml/Qirfa/Mawsuah/qml/MawsuahArticleScreen.qml"_s},
        {u"AwqafBooksScreen"_s, u"qrc:/qt/qml/Qirfa/Books/qml/AwqafBooksScreen.qml"_s},
        {u"AwqafBookReaderScreen"_s, u"qrc:/qt/qml/Qirfa/Books/qml/AwqafBookReaderScreen.qml"_s},
        {u"CorpusRootsScreen"_s, u"qrc:/qt/qml/Qirfa/StudyTools/Corpus/qml/CorpusRootsScreen.qml"_s},
        {u"CorpusRootScreen"_s, u"qrc:/qt/qml/Qirfa/StudyTools/Corpus/qml/CorpusRootScreen.qml"_s},
        {u"CorpusNamesScreen"_s, u"qrc:/qt/qml/Qirfa/StudyTools/Corpus/qml/CorpusNamesScreen.qml"_s},
        {u"CorpusNamePlacesScreen"_s, u"qrc:/qt/qml/Qirfa/StudyTools/Corpus/qml/CorpusNamePlacesScreen.qml"_s},
        {u"NahwChaptersScreen"_s, u"qrc:/qt/qml/Qirfa/StudyTools/Corpus/qml/NahwChaptersScreen.qml"_s},
        {u"NahwChapterScreen"_s, u"qrc:/qt/qml/Qirfa/StudyTools/Corpus/qml/NahwChapterScreen.qml"_s},
        {u"QaSetsScreen"_s, u"qrc:/qt/qml/Qirfa/StudyTools/Qa/qml/QaSetsScreen.qml"_s},
        {u"QaListScreen"_s, u"qrc:/qt/qml/Qirfa/StudyTools/Qa/qml/QaListScreen.qml"_s},
        {u"StudySavedScreen"_s, u"qrc:/qt/qml/Qirfa/StudyTools/Places/qml/StudySavedScreen.qml"_s},
        {u"CorpusNameByIdScreen"_s, u"qrc:/qt/qml/Qirfa/StudyTools/Places/qml/CorpusNameByIdScreen.qml"_s},
    };
    return screens;
}

// Doubles as the register of known names, since push() refuses a name whose title is empty. A new
// screen therefore needs an entry here as well as one in builtStudyScreens(); with a title alone
// it opens the placeholder.
const QHash<QString, QString>& studyScreenTitles()
{
    static const QHash<QString, QString> titles{
        {u"TafsirBooksScreen"_s, u"كتب التفسير"_s},
        {u"FeatureBrowseScreen"_s, u"تصفح"_s},
        {u"BookmarksScreen"_s, u"المحفوظات"_s},
        {u"NotesScreen"_s, u"الملاحظات"_s},
        {u"KhatmaScreen"_s, u"ختمتي"_s},
        {u"TasmeeHistoryScreen"_s, u"سجل التسميع"_s},
        {u"MawsuahSectionsScreen"_s, u"التفسير الموضوعي"_s},
        {u"MawsuahTopicsScreen"_s, u"التفسير الموضوعي"_s},
        {u"ReadingStatsScreen"_s, u"إحصائيات"_s},
        {u"VocabRoundScreen"_s, u"غريب القرآن"_s},
        {u"AwqafBooksScreen"_s, u"كتب الأوقاف"_s},
        {u"AwqafBookReaderScreen"_s, u"كتب الأوقاف"_s},
        {u"CorpusRootsScreen"_s, u"جذور القرآن"_s},
        {u"CorpusNamesScreen"_s, u"أعلام القرآن"_s},
        {u"NahwChaptersScreen"_s, u"قواعد النحو"_s},
        {u"CorpusRootScreen"_s, u"الجذر"_s},
        {u"NahwChapterScreen"_s, u"باب النحو"_s},
        {u"CorpusNamePlacesScreen"_s, u"أعلام القرآن"_s},
        {u"QaSetsScreen"_s, u"القرآن سؤال وجواب"_s},
        {u"QaListScreen"_s, u"القرآن سؤال وجواب"_s},
        {u"StudySavedScreen"_s, u"محفوظاتي في الدراسة"_s},
        {u"CorpusNameByIdScreen"_s, u"أعلام القرآن"_s},
        {u"LibraryPacksScreen"_s, u"مكتبة التفاسير"_s},
        {u"MawsuahArticleScreen"_s, u"التفسير الموضوعي"_s},
        {u"TafsirReaderScreen"_s, u"التفسير"_s},
        {u"AyahCardReaderScreen"_s, u"البطاقة"_s},
        {u"SurahInfoScreen"_s, u"عن السورة"_s},
    };
    return titles;
}

} // namespace

// The object is made on first use and never deleted, so C++ callers and QML engines share one that
// outlives them.
StudyScreens* StudyScreens::instance()
{
    static StudyScreens* screens = new StudyScreens;
    return screens;
}

StudyScreens* StudyScreens::create(QQmlEngine* engine, QJSEngine*)
{
    StudyScreens* screens = instance();
    // Without this the QML engine would own the object returned from create() and delete it with
    // itself, while instance() would go on handing out the same pointer.
    QQmlEngine::setObjectOwnership(screens, QQmlEngine::CppOwnership);
    // The first engine to ask is the one remembered; a screen meant for another engine has to be
    // pushed with a context from that engine.
    if (!screens->m_engine)
        screens->m_engine = engine;
    return screens;
}

QQmlEngine* StudyScreens::engineFor(QObject* context) const
{
    // qmlEngine() gives null for an object that QML did not create, so such a context falls back
    // to the remembered engine just as a missing one does. The result is null if create() has not
    // run yet, and push() checks for that.
    if (QQmlEngine* engine = context ? qmlEngine(context) : nullptr)
        return engine;
    return m_engine;
}

QString StudyScreens::titleOf(const QString& screen)
{
    return studyScreenTitles().value(screen);
}

bool StudyScreens::push(const QString& screen, const QVariantMap& properties, QObject* context)
{
    const QString title = titleOf(screen);
    if (title.isEmpty()) {
        debugLog(u"navigation: ", u"no study screen "_s + screen);
        return false;
    }
    QQmlEngine* engine = engineFor(context);
    if (!engine) {
        debugLog(u"navigation: ", u"no engine for "_s + screen);
        return false;
    }
    const QString built = builtStudyScreens().value(screen);
    const QString url = built.isEmpty() ? QString::fromLatin1(kStudyStandInUrl) : built;
    // One component per engine and screen file, kept with the engine.
    static QHash<QPair<QQmlEngine*, QString>, QPointer<QQmlComponent>> components;
    // The first lookup inserts a null pointer, and the reference lets the assignment below fill
    // that same slot. The engine is the component's parent, so deleting the engine deletes the
    // component and the QPointer turns null; a later engine at the same address then gets a fresh
    // component.
    QPointer<QQmlComponent>& component = components[{engine, url}];
    if (!component) {
        // Synchronous loading is preferred so that a broken file can already be reported by the
        // error check that follows.
        component = new QQmlComponent(engine, QUrl(url), QQmlComponent::PreferSynchronous, engine);
        if (component->isError()) {
            debugLog(u"navigation: ", component->errorString());
            return false;
        }
    }
    // A screen with its own file gets the caller's properties unchanged; the two extra ones below
    // are for the placeholder alone.
    if (!built.isEmpty())
        return ShellNavigation::instance()->pushScreen(component, properties);
    QVariantMap shown = properties;
    shown.insert(u"screenName"_s, screen);
    // A title passed by the caller wins over the table's.
    if (!shown.contains(u"title"_s))
        shown.insert(u"title"_s, title);
    return ShellNavigation::instance()->pushScreen(component, shown);
}

bool StudyScreens::pushBrowse(const QString& feature, QObject* context)
{
    const std::optional<BrowseFeature> known = browseFeatureByName(feature);
    // An unknown feature stops here, because push() would check only the screen's name and not the
    // feature it is given.
    if (!known) {
        debugLog(u"navigation: ", u"no browse feature "_s + feature);
        return false;
    }
    const std::optional<int> surah = currentReaderSurah();
    // The surah key is present even when the reader shows none; it then holds an invalid QVariant,
    // which QML sees as undefined.
    return push(u"FeatureBrowseScreen"_s,
                {{u"feature"_s, feature}, {u"title"_s, browseFeatureTitle(*known)}, {u"surah"_s, surah ? QVariant(*surah) : QVariant()}},
                context);
}

std::optional<int> currentReaderSurah()
{
    QuranController* controller = ServiceRegistry::global().tryFind<QuranController>();
    // A surah number of zero or less counts as none, the same as a missing controller, so callers
    // have one case to test.
    if (!controller || controller->displaySurah() <= 0)
        return std::nullopt;
    return controller->displaySurah();
}

} // namespace sq
