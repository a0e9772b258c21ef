/*
 * Supplies the corpus states with their outside services as a set of callables, so the states do
 * not reach for the registry themselves. current() hands out a copy of the test ports when they
 * are set and otherwise builds the real ones. A state that copied its ports at construction is
 * unaffected by a later setForTesting.
 */
#include "features/study_tools/corpus/corpus_ports.h"

#include "core/registry/service_registry.h"
#include "core/study_marks/study_marks.h"
#include "data/quran/quran_repository.h"
#include "data/study/quran_corpus_repository.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/printed/views/printed_phrase.h"
#include "features/quran_shell/shell_navigation.h"

namespace sq {

namespace {

std::optional<CorpusPorts>& testPorts()
{
    static std::optional<CorpusPorts> ports;
    return ports;
}

} // namespace

CorpusPorts CorpusPorts::registered()
{
    ServiceRegistry& r = ServiceRegistry::global();
    // Must come before find, which needs the registration. The ports keep only a raw pointer, so
    // they do not own the repository.
    r.lazyPut<QuranCorpusRepository>([] { return std::make_unique<QuranCorpusRepository>(); });
    CorpusPorts ports;
    ports.corpus = &r.find<QuranCorpusRepository>();
    ports.visit = [](const StudyPlace& place) { StudyMarks::instance().visit(place); };
    ports.wordMap = [](int surah, int ayah, int word) { return printed::mushafWordForHafs(surah, ayah, word); };
    ports.surahs = []() -> std::optional<QFuture<QList<SurahModel>>> {
        // Looked up at each call rather than captured, so a Quran repository registered after
        // these ports were built is still found. Without one, nullopt tells the caller that no
        // request was made.
        QuranRepository* text = ServiceRegistry::global().tryFind<QuranRepository>();
        if (!text)
            return std::nullopt;
        return text->getAllSurahs();
    };
    ports.verse = [](int surah, int ayah) -> std::optional<QFuture<std::optional<VerseModel>>> {
        QuranRepository* text = ServiceRegistry::global().tryFind<QuranRepository>();
        if (!text)
            return std::nullopt;
        return text->getVerse(surah, ayah);
    };
    ports.navigate = [](int surah, int ayah) -> std::optional<QFuture<bool>> {
        QuranController* controller = ServiceRegistry::global().tryFind<QuranController>();
        if (!controller)
            return std::nullopt;
        return controller->navigateToAyah(surah, ayah);
    };
    ports.showMushaf = [] { ShellNavigation::instance()->push(QStringLiteral("/quran/mushaf")); };
    return ports;
}

CorpusPorts CorpusPorts::current()
{
    return testPorts() ? *testPorts() : registered();
}

void CorpusPorts::setForTesting(std::optional<CorpusPorts> ports)
{
    // Passing nullopt removes the test ports, and current() goes back to the registered ones.
    testPorts() = std::move(ports);
}

} // namespace sq
