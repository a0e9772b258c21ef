/*
 * Loads the three corpus lists through the ports taken at construction and turns the records into
 * variant maps for QML. Each start runs once, asks the repository and replaces its whole list when
 * the answer arrives. The roots need two steps: the letters come first, then pick loads the roots
 * of one letter, beginning with the first. The open methods push the matching detail screen with
 * the value that identifies the chosen row.
 */
#include "features/study_tools/corpus/corpus_lists_state.h"

#include "core/async/when_finished.h"
#include "data/study/quran_corpus_repository.h"
#include "features/quran/reader_settings/study_screens.h"
#include "features/study_tools/corpus/corpus_answer.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

CorpusRootsState::CorpusRootsState(QObject* parent)
    : QObject(parent)
    , m_ports(CorpusPorts::current())
{
}

void CorpusRootsState::start()
{
    // Completion of the QML object calls start, and other code may call it as well; the flag keeps
    // a second call from asking again. It is set only once a repository is known to exist.
    if (m_started || !m_ports.corpus)
        return;
    m_started = true;
    whenFinished(this, m_ports.corpus->rootLetters(), [](CorpusRootsState& self, const QFuture<QStringList>& done) {
        const QStringList letters = corpusAnswer(done);
        // Without letters there is nothing to select, so letters, selection and roots stay as they
        // were and no signal is sent.
        if (letters.isEmpty())
            return;
        self.m_letters = letters;
        emit self.lettersChanged();
        // Sent after lettersChanged, so the letters are already in place when the selection moves
        // to one of them.
        self.pick(letters.first());
    });
}

void CorpusRootsState::pick(const QString& letter)
{
    if (!m_ports.corpus)
        return;
    if (m_selected != letter) {
        m_selected = letter;
        emit selectedChanged();
    }
    // The letter is captured by value because m_selected may have moved on before the answer
    // comes.
    whenFinished(this, m_ports.corpus->roots(letter), [letter](CorpusRootsState& self, const QFuture<QList<CorpusRoot>>& done) {
        // Answers can arrive out of order. If A is picked and then B, a late answer for A is
        // dropped here and cannot overwrite the roots of B.
        if (self.m_selected != letter)
            return;
        QVariantList roots;
        for (const CorpusRoot& root : corpusAnswer(done))
            roots.append(QVariantMap{{u"root"_s, root.root}, {u"count"_s, corpusPlaceCount(root.occurrences)}});
        // The old roots stay visible until this point, so for a while they can belong to the
        // letter selected before.
        self.m_roots = roots;
        emit self.rootsChanged();
    });
}

bool CorpusRootsState::openRoot(const QString& root, QObject* context)
{
    return StudyScreens::instance()->push(u"CorpusRootScreen"_s, {{u"root"_s, root}}, context);
}

CorpusNamesState::CorpusNamesState(QObject* parent)
    : QObject(parent)
    , m_ports(CorpusPorts::current())
{
}

// Builds the one map shape shared by the list rows and openName, which passes it on whole; a key
// renamed here must be renamed wherever the map is read. A missing description becomes an empty
// string.
QVariantMap CorpusNamesState::nameMap(const CorpusName& name)
{
    return {{u"id"_s, name.id},
            {u"name"_s, name.name},
            {u"description"_s, name.description.value_or(QString())},
            {u"occurrences"_s, name.occurrences},
            {u"ayahs"_s, name.ayahs},
            {u"subtitle"_s, corpusPlaceCount(name.occurrences) + u" · "_s + corpusAyahCount(name.ayahs)},
            {u"oneWord"_s, !name.name.trimmed().contains(u' ')}};
}

void CorpusNamesState::start()
{
    if (m_started || !m_ports.corpus)
        return;
    m_started = true;
    whenFinished(this, m_ports.corpus->names(), [](CorpusNamesState& self, const QFuture<QList<CorpusName>>& done) {
        // The list is built apart and swapped in whole, so readers of names never see it half
        // filled. An empty answer still replaces the list and is announced.
        QVariantList names;
        for (const CorpusName& name : corpusAnswer(done))
            names.append(nameMap(name));
        self.m_names = names;
        emit self.namesChanged();
    });
}

bool CorpusNamesState::openName(const QVariantMap& name, QObject* context)
{
    // The whole map travels, not just the id, so the places screen can show the name without
    // loading it again.
    return StudyScreens::instance()->push(u"CorpusNamePlacesScreen"_s, {{u"name"_s, name}}, context);
}

NahwChaptersState::NahwChaptersState(QObject* parent)
    : QObject(parent)
    , m_ports(CorpusPorts::current())
{
}

void NahwChaptersState::start()
{
    if (m_started || !m_ports.corpus)
        return;
    m_started = true;
    whenFinished(this, m_ports.corpus->nahwChapters(), [](NahwChaptersState& self, const QFuture<QList<NahwChapter>>& done) {
        QVariantList chapters;
        for (const NahwChapter& chapter : corpusAnswer(done))
            chapters.append(QVariantMap{{u"id"_s, chapter.id},
                                        {u"title"_s, chapter.title},
                                        {u"definition"_s, chapter.definition.value_or(QString())},
                                        {u"count"_s, corpusPlaceCount(chapter.occurrences)}});
        self.m_chapters = chapters;
        emit self.chaptersChanged();
    });
}

bool NahwChaptersState::openChapter(int id, QObject* context)
{
    // The screen name and the argument key are plain strings that the compiler does not check
    // against the screen.
    return StudyScreens::instance()->push(u"NahwChapterScreen"_s, {{u"chapterId"_s, id}}, context);
}

} // namespace sq
