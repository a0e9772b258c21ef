/*
 * Holds what the detail screens of the corpus show: a root, a name's places and a grammar chapter.
 * Each state copies the ports when it is made, takes its key from the screen, and reads once when
 * start() is called, after which the key can't change. The answers come back through
 * whenFinished() and are turned into entries before the signals tell the screen. The chapter's
 * places come page by page through loadMore().
 */
#include "features/study_tools/corpus/corpus_detail_state.h"

#include "core/async/when_finished.h"
#include "core/numerals/numerals.h"
#include "core/study_marks/study_places.h"
#include "data/study/quran_corpus_repository.h"
#include "features/study/shared/study_place_marks.h"
#include "features/study_tools/corpus/corpus_answer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// Carries the first two answers along the chain of reads, so the state itself isn't touched until
// the third has come.
struct RootLoad
{
    std::optional<CorpusRoot> row;
    QList<CorpusRootForm> forms;
};

} // namespace

CorpusRootState::CorpusRootState(QObject* parent)
    : QObject(parent)
    , m_ports(CorpusPorts::current())
{
}

void CorpusRootState::setRoot(const QString& root)
{
    // After start() the reads under way belong to the old root, so a change would put one root's
    // places under another's title.
    if (m_started || root == m_root)
        return;
    m_root = root;
    emit loaded();
}

void CorpusRootState::start()
{
    // Returns before m_started is set, so a call made too early does no harm: start() can be
    // called again once the root is there.
    if (m_started || !m_ports.corpus || m_root.isEmpty())
        return;
    m_started = true;
    QuranCorpusRepository* corpus = m_ports.corpus;
    const QString root = m_root;
    // One after the other, then all three kept at once.
    whenFinished(this, corpus->root(root), [corpus, root](CorpusRootState& self, const QFuture<std::optional<CorpusRoot>>& row) {
        auto load = std::make_shared<RootLoad>();
        // A failed read gives an empty row and the chain goes on, so the screen still becomes
        // ready instead of waiting for good.
        load->row = corpusAnswer(row);
        whenFinished(&self, corpus->rootForms(root), [corpus, root, load](CorpusRootState& self, const QFuture<QList<CorpusRootForm>>& forms) {
            load->forms = corpusAnswer(forms);
            whenFinished(&self, corpus->rootPlaces(root), [root, load](CorpusRootState& self, const QFuture<QList<CorpusPlace>>& places) {
                if (self.m_ports.visit)
                    self.m_ports.visit(StudyPlaces::root(root));
                self.m_row = load->row;
                self.m_forms = load->forms;
                self.m_places = corpusAnswer(places);
                // Set before rebuild(), because that already emits entriesChanged() and a handler
                // may look at the ready state.
                self.m_ready = true;
                self.rebuild();
                emit self.loaded();
            });
        });
    });
}

void CorpusRootState::toggleForm(const QString& form)
{
    // Choosing the form already chosen clears the filter. The entries are then made again from the
    // places held, without another read.
    m_form = form == m_form ? QString() : form;
    rebuild();
}

QVariantMap CorpusRootState::place() const
{
    if (m_root.isEmpty())
        return {};
    return studyPlaceMap(StudyPlaces::root(m_root));
}

void CorpusRootState::rebuild()
{
    m_entries = corpusPlaceEntries(corpusPlacesOfForm(m_places, m_form), m_ports.wordMap);
    emit entriesChanged();
}

QString CorpusRootState::title() const
{
    return u"جذر «"_s + m_root + u"»"_s;
}

QString CorpusRootState::header() const
{
    return m_row ? corpusRootHeader(*m_row) : QString();
}

// The form stays bare under "form", while "label" adds the count in the chosen digits for display.
QVariantList CorpusRootState::forms() const
{
    QVariantList out;
    for (const CorpusRootForm& form : m_forms)
        out.append(QVariantMap{{u"form"_s, form.form}, {u"label"_s, form.form + u' ' + formatNumerals(QString::number(form.occurrences))}});
    return out;
}

CorpusNamePlacesState::CorpusNamePlacesState(QObject* parent)
    : QObject(parent)
    , m_ports(CorpusPorts::current())
{
}

void CorpusNamePlacesState::setName(const QVariantMap& name)
{
    if (m_started || name == m_name)
        return;
    m_name = name;
    emit nameChanged();
}

void CorpusNamePlacesState::start()
{
    // Tests for the key and not for its value, so an id of 0 is accepted.
    if (m_started || !m_ports.corpus || !m_name.contains(u"id"_s))
        return;
    m_started = true;
    const int id = m_name.value(u"id"_s).toInt();
    // Recorded before the read, so the visit counts even if the places fail to load; a root's
    // visit waits for its last answer.
    if (m_ports.visit)
        m_ports.visit(StudyPlaces::name(id, m_name.value(u"name"_s).toString()));
    whenFinished(this, m_ports.corpus->namePlaces(id), [](CorpusNamePlacesState& self, const QFuture<QList<CorpusPlace>>& done) {
        self.m_entries = corpusPlaceEntries(corpusAnswer(done), self.m_ports.wordMap);
        emit self.entriesChanged();
    });
}

QVariantMap CorpusNamePlacesState::place() const
{
    if (!m_name.contains(u"id"_s))
        return {};
    return studyPlaceMap(StudyPlaces::name(m_name.value(u"id"_s).toInt(), m_name.value(u"name"_s).toString()));
}

QString CorpusNamePlacesState::header() const
{
    // A description of white space alone is left out, and the count then stands as the only line.
    QStringList lines;
    const QString description = m_name.value(u"description"_s).toString().trimmed();
    if (!description.isEmpty())
        lines.append(description);
    lines.append(u"ورد في "_s + corpusPlaceCount(m_name.value(u"occurrences"_s).toInt()));
    return lines.join(u'\n');
}

NahwChapterState::NahwChapterState(QObject* parent)
    : QObject(parent)
    , m_ports(CorpusPorts::current())
{
}

void NahwChapterState::setChapterId(int id)
{
    if (m_started || id == m_id)
        return;
    m_id = id;
    emit chapterChanged();
}

void NahwChapterState::start()
{
    // A negative id means that no chapter is set; 0 is a valid one.
    if (m_started || !m_ports.corpus || m_id < 0)
        return;
    m_started = true;
    // The visit is recorded when the chapter comes, even for a screen closed meanwhile.
    const std::function<void(const StudyPlace&)> visit = m_ports.visit;
    const QFuture<std::optional<NahwChapter>> chapter = m_ports.corpus->nahwChapter(m_id);
    // Two handlers share one future. This one is tied to the application and uses only copies, so
    // it doesn't need the screen's state; the one below fills that state.
    whenFinished(QCoreApplication::instance(), chapter,
                 [visit, id = m_id](QCoreApplication&, const QFuture<std::optional<NahwChapter>>& done) {
                     const std::optional<NahwChapter> found = corpusAnswer(done);
                     // A failed read or an unknown id finds no chapter, so no visit is recorded.
                     if (found && visit)
                         visit(StudyPlaces::nahw(id, found->title));
                 });
    whenFinished(this, chapter, [](NahwChapterState& self, const QFuture<std::optional<NahwChapter>>& done) {
        self.m_chapter = corpusAnswer(done);
        emit self.chapterChanged();
    });
    // The first page is asked for alongside the chapter, not after it. This must follow m_started
    // = true, or loadMore() would return at once.
    loadMore();
}

void NahwChapterState::loadMore()
{
    // While a page is on its way m_rowsRead hasn't moved, so a second request would read the same
    // rows and add them twice.
    if (!m_started || m_busy || !m_more)
        return;
    m_busy = true;
    emit pagingChanged();
    // The offset counts the rows read, not the places held: a page that read the basmala of
    // the opening surah holds one place fewer than a full page and is not the last.
    whenFinished(this, m_ports.corpus->nahwPage(m_id, m_rowsRead),
                 [](NahwChapterState& self, const QFuture<QuranCorpusRepository::NahwPage>& done) {
                     const QuranCorpusRepository::NahwPage page = corpusAnswer(done);
                     self.m_busy = false;
                     self.m_rowsRead += page.rows;
                     // A full page may have more behind it; a shorter one ends the paging. If the
                     // rows fit the page size exactly, one more read finds none and ends it.
                     self.m_more = page.rows == QuranCorpusRepository::kNahwPageSize;
                     // Only the last run held, which the page may go on, and the page's own
                     // places are made into entries again.
                     const qsizetype from = corpusLastRunStart(self.m_places);
                     // The start of the last run is taken before this line, while the list still
                     // holds only the older places.
                     self.m_places.append(page.places);
                     // Relies on one entry for each place, at the same index. With 10 places held
                     // and the last run starting at 8, entries 0 to 7 stay, and those from 8 on
                     // are made again together with the new page.
                     self.m_entries.resize(from);
                     self.m_entries.append(corpusPlaceEntries(self.m_places.mid(from), self.m_ports.wordMap));
                     emit self.pagingChanged();
                     emit self.entriesChanged();
                 });
}

QVariantMap NahwChapterState::place() const
{
    if (!m_chapter)
        return {};
    return studyPlaceMap(StudyPlaces::nahw(m_id, m_chapter->title));
}

QString NahwChapterState::title() const
{
    return m_chapter ? m_chapter->title : u"قواعد النحو"_s;
}

QString NahwChapterState::description() const
{
    if (!m_chapter)
        return QString();
    QStringList parts;
    // A part that is missing and one that is empty are both skipped, so no blank paragraph
    // appears; the count is there for any chapter that was found.
    if (m_chapter->definition && !m_chapter->definition->isEmpty())
        parts.append(*m_chapter->definition);
    if (m_chapter->explanation && !m_chapter->explanation->isEmpty())
        parts.append(*m_chapter->explanation);
    parts.append(u"الشواهد في المصحف: "_s + corpusPlaceCount(m_chapter->occurrences));
    return parts.join(u"\n\n"_s);
}

} // namespace sq
