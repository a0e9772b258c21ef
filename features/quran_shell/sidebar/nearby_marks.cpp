/*
 * Picks the few saved ayah marks closest to the reader's page and turns them into rows for QML. A
 * load has two stages: the marks come from the notes repository, then a PageLookup asks the
 * controller for each ayah's region to learn its page, and the outcome lands in m_marks. Page
 * turns and numeral switches load nothing; they emit changed(), and the getters choose and format
 * again from the same m_marks. open() resolves its row through shown(), the same selection that
 * rows() presents.
 */
#include "features/quran_shell/sidebar/nearby_marks.h"

#include "core/async/when_finished.h"
#include "core/numerals/numerals.h"
#include "core/numerals/numerals_switch.h"
#include "core/registry/service_registry.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "features/quran/controller/quran_controller.h"

#include <QtCore/QPromise>
#include <QtGui/QColor>

#include <algorithm>
#include <memory>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// The pair compares surahs first and ayahs only within one surah, so 2:255 comes before 3:1.
bool mushafOrder(const NearbyMark& a, const NearbyMark& b)
{
    return std::pair(a.mark.surah, a.mark.ayah) < std::pair(b.mark.surah, b.mark.ayah);
}

// Pairs each mark with its start page, one ayah after the other, on the context's thread.
struct PageLookup : std::enable_shared_from_this<PageLookup>
{
    QList<AyahMark> marks;
    QList<NearbyMark> out;
    QPromise<QList<NearbyMark>> promise;
    QPointer<QuranController> controller;

    // Runs one step of the walk: either it finishes the promise, or it starts one lookup whose
    // callback appends to `out` and calls next() again. out.size() therefore doubles as the index
    // of the mark to look up, and each step must append exactly one entry. The shared_from_this()
    // in the callback keeps the lookup alive between steps.
    void next(QObject* context)
    {
        // Tested again at every step, because the controller can be destroyed while a lookup is
        // under way.
        if (out.size() == marks.size() || !controller) {
            // Without a controller the rest have no page.
            for (qsizetype i = out.size(); i < marks.size(); ++i)
                out << NearbyMark{marks[i], 0};
            promise.addResult(out);
            promise.finish();
            return;
        }
        const AyahMark& mark = marks[out.size()];
        whenFinished(context, controller->ayahRegion(mark.surah, mark.ayah),
                     [self = shared_from_this(), mark](QObject& ctx, QFuture<std::optional<LibyanAyahRegion>> done) {
                         int page = 0;
                         // A lookup that ends without a result, or whose result() throws, leaves
                         // the page at 0, so one failed ayah does not stop the marks after it.
                         try {
                             if (done.resultCount() > 0 && done.result())
                                 page = done.result()->startPage();
                         } catch (...) {
                         }
                         self->out << NearbyMark{mark, page};
                         self->next(&ctx);
                     });
    }
};

} // namespace

// Delegates with a null loader, so the other constructor makes its connections but starts no load;
// the loader is set in this body and the first reload() follows it.
NearbyMarks::NearbyMarks(QObject* parent)
    : NearbyMarks(nullptr, ServiceRegistry::global().tryFind<QuranController>(), parent)
{
    m_loader = [this] {
        auto lookup = std::make_shared<PageLookup>();
        lookup->controller = m_controller;
        lookup->promise.start();
        QFuture<QList<NearbyMark>> result = lookup->promise.future();
        whenFinished(this, QuranNotesRepository::shared().getAllMarks(),
                     [lookup](NearbyMarks& self, QFuture<QList<AyahMark>> done) {
                         try {
                             if (done.resultCount() > 0)
                                 lookup->marks = done.result();
                         } catch (...) {
                         }
                         lookup->next(&self);
                     });
        return result;
    };
    connect(&QuranNotesRepository::shared(), &QuranNotesRepository::revisionChanged, this, &NearbyMarks::reload);
    reload();
}

NearbyMarks::NearbyMarks(Loader loader, QuranController* controller, QObject* parent)
    : QObject(parent)
    , m_loader(std::move(loader))
    , m_controller(controller)
{
    if (controller)
        connect(controller, &QuranController::currentPageChanged, this, &NearbyMarks::changed);
    connect(NumeralsSwitch::instance(), &NumeralsSwitch::useEasternChanged, this, &NearbyMarks::changed);
    if (m_loader)
        reload();
}

// Sorts twice: by distance to choose which marks stay, then by mushaf order to present them. At
// page 10, marks on pages 2, 9, 11 and 30 are 8, 1, 1 and 20 away, so the one on 30 is cut and the
// rest end up as 2, 9, 11. The list is taken by value, which leaves the caller's marks in their
// order.
QList<NearbyMark> NearbyMarks::nearest(QList<NearbyMark> marks, int page)
{
    std::stable_sort(marks.begin(), marks.end(), [page](const NearbyMark& a, const NearbyMark& b) {
        const int da = std::abs(a.page - page);
        const int db = std::abs(b.page - page);
        return da != db ? da < db : mushafOrder(a, b);
    });
    if (marks.size() > kShown)
        marks.resize(kShown);
    std::sort(marks.begin(), marks.end(), mushafOrder);
    return marks;
}

QString NearbyMarks::linkTextFor(int count)
{
    return u"الكل ("_s + formatNumerals(QString::number(count)) + u")"_s;
}

QString NearbyMarks::titleFor(const QString& surahName, const NearbyMark& m)
{
    QString title = surahName + u" · "_s + u"آية "_s + formatNumerals(QString::number(m.mark.ayah));
    if (m.page > 0)
        title += u" · "_s + u"ص "_s + formatNumerals(QString::number(m.page));
    return title;
}

int NearbyMarks::currentPage() const
{
    return m_controller ? m_controller->currentPage() : 1;
}

// Falls back to the surah's number when there is no controller or its list lacks the surah, so the
// title still says which one is meant.
QString NearbyMarks::surahNameOf(int surah) const
{
    if (m_controller) {
        for (const SurahModel& s : m_controller->surahs()) {
            if (s.num == surah)
                return s.nameAr;
        }
    }
    return formatNumerals(QString::number(surah));
}

QVariantList NearbyMarks::rows() const
{
    return rowsOf(shown());
}

QVariantList NearbyMarks::rowsOf(const QList<NearbyMark>& marks) const
{
    QVariantList out;
    const int page = currentPage();
    for (const NearbyMark& m : marks) {
        // A row is current when its ayah starts on the reader's page, so several rows can be
        // current at once, or none; an ayah that starts on page 5 and runs on to 6 is not current
        // on 6.
        out << QVariantMap{{u"title"_s, titleFor(surahNameOf(m.mark.surah), m)},
                           {u"note"_s, m.mark.hasNote() ? m.mark.note.trimmed() : QString()},
                           {u"colour"_s, QColor::fromRgb(AyahMarkPalette::at(m.mark.colour).solid)},
                           {u"current"_s, m.page == page},
                           {u"page"_s, m.page}};
    }
    return out;
}

void NearbyMarks::reload()
{
    if (!m_loader)
        return;
    // Raised before the loader runs, and the callback keeps its own copy. Two quick reloads get 1
    // and 2; if load 1 ends last, 1 differs from 2 and its list is dropped.
    const quint64 generation = ++m_generation;
    whenFinished(this, m_loader(), [generation](NearbyMarks& self, QFuture<QList<NearbyMark>> done) {
        // An older load that finishes late must not put back a list a newer one replaced.
        if (generation != self.m_generation)
            return;
        // A load that fails or brings no result leaves m_marks as it was and emits nothing: an
        // earlier list stays on show, and before the first success loaded() stays false.
        try {
            if (done.resultCount() == 0)
                return;
            self.m_marks = done.result();
        } catch (...) {
            return;
        }
        emit self.changed();
    });
}

void NearbyMarks::open(int row)
{
    // Chosen afresh for the page the reader is on now. A row outside it, or a missing controller,
    // ends the call without opened().
    const QList<NearbyMark> marks = shown();
    QuranController* c = m_controller;
    if (!c || row < 0 || row >= marks.size())
        return;
    whenFinished(this, c->navigateToAyah(marks[row].mark.surah, marks[row].mark.ayah),
                 [](NearbyMarks& self, QFuture<bool>) { emit self.opened(); });
}

} // namespace sq
