#include "features/books/book_search_state.h"

#include "core/async/when_finished.h"
#include "core/numerals/numerals.h"
#include "data/book_pack/book_pack.h"
#include "features/books/book_line_boxes.h"
#include "features/books/book_page_label.h"

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QVariantMap>

namespace sq {

using namespace Qt::Literals::StringLiterals;

BookSearchState::BookSearchState(QObject* parent)
    : QObject(parent)
{
}

BookPack& BookSearchState::pack() const
{
    return m_pack ? *m_pack : BookPack::reviv();
}

QString BookSearchState::countText() const
{
    if (m_query.size() < 2)
        return {};
    if (m_hits.isEmpty())
        return u"لا نتائج"_s;
    return formatNumerals(QString::number(m_hits.size())) + u" نتيجة"_s;
}

void BookSearchState::run(const QString& query)
{
    const int serial = ++m_run;
    const QList<BookTextHit> found = pack().search(query);
    const std::optional<BookManifest> manifest = pack().manifest();
    const QString trimmed = query.trimmed();
    // The strips are cut from the boxes, so the hits wait for them, and they show in a later
    // turn even when the boxes are in already: of one burst of changes only the last run shows,
    // and a later run drops this one.
    whenResult(this, BookLineBoxes::load(), [this, serial, found, manifest, trimmed] {
        QPointer<BookSearchState> self(this);
        QMetaObject::invokeMethod(this, [self, serial, found, manifest, trimmed] {
            if (self)
                self->show(serial, found, manifest, trimmed);
        }, Qt::QueuedConnection);
    });
}

void BookSearchState::show(int serial, const QList<BookTextHit>& found, const std::optional<BookManifest>& manifest,
                           const QString& trimmed)
{
    if (serial != m_run)
        return;
    QVariantList hits;
    hits.reserve(found.size());
    for (const BookTextHit& hit : found) {
        hits.append(QVariantMap{{u"page"_s, hit.page},
                                {u"line"_s, hit.line},
                                {u"text"_s, hit.text},
                                {u"pageLabel"_s, bookPageLabel(manifest ? &*manifest : nullptr, hit.page)},
                                {u"box"_s, BookLineBoxes::of(hit.page, hit.line).value_or(QRectF())}});
    }
    m_hits = std::move(hits);
    m_query = trimmed;
    emit hitsChanged();
}

} // namespace sq
