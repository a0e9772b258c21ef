/*
 * Mirrors one pack for a card: the status properties are worked out from the pack's current state
 * on each read, and only the catalogue size is stored. Setting a pack moves the state connection
 * to it and asks for its size, and both lead to statusChanged. Downloading, cancelling and
 * removing go to the pack, whose state changes then come back through that connection.
 */
#include "features/books/book_card_state.h"

#include "core/async/when_finished.h"
#include "core/theme/mushaf_palettes.h"
#include "data/book_pack/book_pack.h"
#include "features/books/book_card_status.h"

#include <QtQml/QQmlEngine>

namespace sq {

using namespace Qt::Literals::StringLiterals;

BookCardState::BookCardState(QObject* parent)
    : QObject(parent)
{
    follow();
}

BookPack& BookCardState::pack() const
{
    // A pack that was never set, was set to another type or has been destroyed leaves the pointer
    // null, so the shared one takes its place.
    return m_pack ? *m_pack : BookPack::reviv();
}

QObject* BookCardState::packObject() const
{
    BookPack* p = &pack();
    // The card only borrows the pack, so the QML engine must not take ownership and collect it.
    QQmlEngine::setObjectOwnership(p, QQmlEngine::CppOwnership);
    return p;
}

void BookCardState::setPack(QObject* pack)
{
    auto* p = qobject_cast<BookPack*>(pack);
    if (p == m_pack)
        return;
    m_pack = p;
    follow();
    emit packChanged();
}

void BookCardState::follow()
{
    // Without this, a replaced pack would go on refreshing the card; on the first call the
    // connection is empty and nothing happens.
    disconnect(m_follow);
    BookPack& p = pack();
    m_follow = connect(&p, &BookPack::stateChanged, this, &BookCardState::statusChanged);
    // Asking publishes the installed state when nothing has yet.
    p.isInstalled();
    QPointer<BookPack> asked(&p);
    // A card closed before the answer hears nothing of it (a continuation on a context that is
    // gone by then is a fault of its own).
    whenFinished(this, p.catalogue(false), [asked](BookCardState& self, QFuture<std::optional<BookCatalogueEntry>> done) {
        std::optional<BookCatalogueEntry> entry;
        // A future can finish with no result, and result() rethrows a stored exception; in both
        // cases the entry stays empty and the size is left alone.
        try {
            if (done.resultCount() > 0)
                entry = done.result();
        } catch (...) {
        }
        // The pack may have been swapped while the catalogue was read, so an answer counts only if
        // it belongs to the pack shown now.
        if (entry && asked == &self.pack() && entry->bytes != self.m_bytes) {
            self.m_bytes = entry->bytes;
            emit self.statusChanged();
        }
    });
    emit statusChanged();
}

namespace {

BookCardStatus statusOf(const BookPack& pack, qint64 bytes)
{
    return BookCardStatus::of(pack.state(), bytes);
}

} // namespace

QString BookCardState::kind() const
{
    switch (statusOf(pack(), m_bytes).kind) {
    case BookCardStatus::Kind::Installed:
        return u"installed"_s;
    case BookCardStatus::Kind::Downloading:
        return u"downloading"_s;
    case BookCardStatus::Kind::Offer:
        break;
    }
    return u"offer"_s;
}

bool BookCardState::ready() const
{
    return statusOf(pack(), m_bytes).kind == BookCardStatus::Kind::Installed;
}

QString BookCardState::statusText() const
{
    return statusOf(pack(), m_bytes).text;
}

QString BookCardState::buttonLabel() const
{
    return statusOf(pack(), m_bytes).button;
}

double BookCardState::fraction() const
{
    return statusOf(pack(), m_bytes).fraction;
}

QVariant BookCardState::coverPalette(bool dark) const
{
    // The palette is null for light and also when the dark id isn't found, so both give the
    // default light one.
    const MushafPalette* palette = dark ? MushafPalettes::builtInById(u"default_dark") : nullptr;
    return QVariant::fromValue(palette ? *palette : MushafPalettes::defaultLight());
}

void BookCardState::download()
{
    // The callback asks the pack that was started, even if the card shows another by then, and the
    // pointer is null if that pack is gone.
    QPointer<BookPack> p(&pack());
    whenResult(this, p->download(), [this, p](bool ok) {
        if (!ok && p && p->failed())
            emit downloadFailed();
    });
}

void BookCardState::cancel()
{
    pack().cancel();
}

void BookCardState::remove()
{
    (void)pack().remove();
}

} // namespace sq
