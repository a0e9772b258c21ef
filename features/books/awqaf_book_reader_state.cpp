/*
 * Holds the state of a book-reading screen: the loaded book, the item at the top of the view, the
 * display settings and the search. A caller sets the directory, and its own ports if it has any,
 * before load(), which reads the book, settings and stored position side by side and hands them to
 * finishLoad(). After that the view reports its layout through trackTop(), and the page, place and
 * contents-row texts are worked out from m_top. Jumps run the other way: jumpTo() sets m_anchor
 * and m_pendingOffset and signals the view. savePosition() writes the place under a key made from
 * the directory.
 */
#include "features/books/awqaf_book_reader_state.h"

#include "core/async/ready_future.h"
#include "core/async/when_finished.h"
#include "core/numerals/numerals.h"
#include "core/prefs/preferences.h"
#include "core/settings/study_text_scale.h"
#include "core/study_marks/study_marks.h"
#include "core/study_marks/study_places.h"
#include "data/study/study_sample.h"
#include "features/books/model/book_position.h"
#include "features/books/model/book_top_item.h"
#include "features/mawsuah/blocks/mawsuah_block_values.h"
#include "features/mawsuah/mawsuah_collection.h"

#include <QtCore/QCoreApplication>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// Expects a finished future, since result() would otherwise block. One that was cancelled holds no
// result, so the count is checked first; an exception kept in the future is rethrown by result()
// and also ends in the fallback.
template <class T>
T answerOf(const QFuture<T>& future, T fallback)
{
    try {
        return future.resultCount() > 0 ? future.result() : fallback;
    } catch (...) {
        return fallback;
    }
}

// Accepts null, so item() can ask about the neighbour before index 0 and simply get false.
template <class Kind>
bool holds(const BookItem* item)
{
    return item && std::holds_alternative<Kind>(*item);
}

QString pageLabel(int page)
{
    return u"ص "_s + formatNumerals(QString::number(page));
}

} // namespace

AwqafBookReaderState::Ports AwqafBookReaderState::Ports::registered()
{
    Ports ports;
    ports.book = [](const QString& dir) { return AwqafBook::load(dir); };
    ports.settings = [] {
        // The application object as context makes the continuation run on its thread. A null store
        // gives default settings rather than a failure.
        return Preferences::ready().then(QCoreApplication::instance(), [](PreferenceStore* store) {
            return store ? ReaderDisplaySettings::load(*store) : ReaderDisplaySettings();
        });
    };
    ports.storedPosition = [](const QString& key) {
        return Preferences::ready().then(QCoreApplication::instance(), [key](PreferenceStore* store) {
            return store ? store->getString(key) : std::nullopt;
        });
    };
    ports.storePosition = [](const QString& key, const QString& value) { Preferences::instance().setString(key, value); };
    ports.visit = [](const StudyPlace& place) { StudyMarks::instance().visit(place); };
    ports.ayahWay = MawsuahAyahWay::registered();
    ports.saveSettings = [](const ReaderDisplaySettings& settings) { settings.save(Preferences::instance()); };
    return ports;
}

AwqafBookReaderState::AwqafBookReaderState(QObject* parent)
    : QObject(parent)
    , m_search(new AwqafBookSearchState(this))
{
    // With this as the receiver, Qt drops the connection when the state is destroyed.
    connect(StudyTextScale::instance(), &StudyTextScale::currentChanged, this, &AwqafBookReaderState::followTextScale);
}

// If the book never loaded, savePosition() returns early and an earlier stored position stays as
// it was.
AwqafBookReaderState::~AwqafBookReaderState()
{
    // The last measured top, as the screen closes.
    savePosition();
}

void AwqafBookReaderState::setPorts(Ports ports)
{
    // Must come before load(), which fills in the registered ports only when m_portsSet is false.
    // The ports for book, settings, storedPosition, visit and storePosition may be left empty;
    // their callers test them first.
    m_ports = std::move(ports);
    m_portsSet = true;
}

void AwqafBookReaderState::setCollection(const QString& dir)
{
    // The directory is fixed once loading has been asked for, because m_dir also names the
    // preference key. Changing it later would save one book's position under another's key.
    if (dir == m_dir || m_asked)
        return;
    m_dir = dir;
    emit inputsChanged();
}

const MawsuahCollection* AwqafBookReaderState::collectionObject() const
{
    return awqafBookByDir(m_dir);
}

QString AwqafBookReaderState::title() const
{
    const MawsuahCollection* c = collectionObject();
    if (!c)
        return {};
    // The short title wins when there is one; fullTitle() always takes the long one.
    return (c->shortTitle.isEmpty() ? c->title : c->shortTitle).toString();
}

QString AwqafBookReaderState::fullTitle() const
{
    const MawsuahCollection* c = collectionObject();
    return c ? c->title.toString() : QString();
}

QColor AwqafBookReaderState::accent() const
{
    const MawsuahCollection* c = collectionObject();
    // An unknown directory borrows the first book's colour, so the list of collections must not be
    // empty.
    return QColor::fromRgb(c ? c->color : awqafBookCollections().first()->color);
}

bool AwqafBookReaderState::hafsScript() const
{
    const MawsuahCollection* c = collectionObject();
    return c && c->hafsScript;
}

QString AwqafBookReaderState::unavailableText() const
{
    const MawsuahCollection* c = collectionObject();
    return (c ? c->unavailableText : awqafBookCollections().first()->unavailableText).toString();
}

void AwqafBookReaderState::load()
{
    // One load per object: later calls do nothing, even after a load that found no book.
    if (m_asked)
        return;
    m_asked = true;
    if (!m_portsSet)
        setPorts(Ports::registered());
    const MawsuahCollection* collection = collectionObject();
    if (!collection) {
        // An empty result still goes through finishLoad(), so m_loading is cleared and the signals
        // fire with m_book null.
        finishLoad({});
        return;
    }
    // Recorded at once, whether or not the book then loads.
    if (m_ports.visit)
        m_ports.visit(StudyPlaces::awqafBook(m_dir, fullTitle()));
    using BookP = std::shared_ptr<const AwqafBook>;
    using Stored = std::optional<QString>;
    // A port left empty becomes a future that is already finished, so the count of three below
    // still reaches zero.
    const QFuture<BookP> book = m_ports.book ? m_ports.book(m_dir) : readyFuture(BookP());
    const QFuture<ReaderDisplaySettings> settings =
        m_ports.settings ? m_ports.settings() : readyFuture(ReaderDisplaySettings());
    const QFuture<Stored> stored = m_ports.storedPosition ? m_ports.storedPosition(BookPosition::preferenceKey(m_dir))
                                                          : readyFuture(Stored());
    // The three side by side; the last to finish goes on, never once the state is gone.
    const auto left = std::make_shared<int>(3);
    // The three callbacks share one counter through the pointer: 3 goes to 2, then 1, and only the
    // call that brings it to 0 reads the answers, when none of them can block. The counter is a
    // plain int, so the callbacks must run on one thread.
    const auto finish = [left, book, settings, stored](AwqafBookReaderState& self) {
        if (--*left > 0)
            return;
        self.finishLoad({answerOf(book, BookP()), answerOf(settings, ReaderDisplaySettings()), answerOf(stored, Stored())});
    };
    whenFinished(this, book, [finish](AwqafBookReaderState& self, QFuture<BookP>) { finish(self); });
    whenFinished(this, settings, [finish](AwqafBookReaderState& self, QFuture<ReaderDisplaySettings>) { finish(self); });
    whenFinished(this, stored, [finish](AwqafBookReaderState& self, QFuture<Stored>) { finish(self); });
}

void AwqafBookReaderState::finishLoad(const Loaded& loaded)
{
    m_book = loaded.book;
    // The shared scale may have moved while the settings were read.
    m_settings = loaded.settings.copyWith(StudyTextScale::instance()->current());
    int start = 0;
    double offset = 0;
    // The offset is used only when its key is still found in the book; otherwise reading starts at
    // item 0 with offset 0.
    if (m_book && loaded.storedPosition) {
        const BookPosition position = BookPosition::parse(*loaded.storedPosition);
        if (const std::optional<int> item = m_book->itemForKey(position.key)) {
            start = *item;
            offset = position.offset;
        }
    }
    m_anchor = start;
    m_top = start;
    m_topOffset = 0;
    // The stored offset waits here for the view to apply, while m_topOffset stays 0 until
    // trackTop() measures it.
    m_pendingOffset = offset;
    m_saveAfterMove = false;
    // Every field is set before the first signal, so directly connected slots see the finished
    // state.
    m_loading = false;
    emit settingsChanged();
    emit loadedChanged();
    emit anchorChanged();
    emit topChanged();
    emit topOffsetChanged();
}

QString AwqafBookReaderState::pageText() const
{
    // m_top can come from indexes the view sends to trackTop(), so the range is checked before the
    // per-item lists are read.
    if (!m_book || m_top < 0 || m_top >= itemCount())
        return {};
    const std::optional<int> page = m_book->pageOfItem().at(m_top);
    return page ? pageLabel(*page) : QString();
}

QString AwqafBookReaderState::placeText() const
{
    if (!m_book || m_top < 0 || m_top >= itemCount())
        return {};
    QStringList parts;
    const auto& section = m_book->sectionOfItem().at(m_top);
    QString sectionTitle;
    // An untitled section leaves sectionTitle empty, and a topic with the section's own title is
    // not repeated. Section A with topic B gives both names; section A with topic A gives just A.
    if (section && !section->untitled) {
        sectionTitle = section->title;
        parts.append(sectionTitle);
    }
    if (const auto& topic = m_book->topicOfItem().at(m_top); topic && topic->title != sectionTitle)
        parts.append(topic->title);
    return parts.join(u"، "_s);
}

QString AwqafBookReaderState::indexTitle() const
{
    return m_book ? m_book->index()->title : QString();
}

QString AwqafBookReaderState::indexPublisher() const
{
    return m_book ? studySourceName(m_book->index()->publisher) : QString();
}

QString AwqafBookReaderState::indexLicense() const
{
    return m_book ? m_book->index()->license : QString();
}

QVariantMap AwqafBookReaderState::item(int index) const
{
    if (!m_book || index < 0 || index >= itemCount())
        return {};
    const QList<BookItem>& items = m_book->items();
    const BookItem* previous = index > 0 ? &items.at(index - 1) : nullptr;
    // The "kind" value tells the view which other keys to expect. The last branch takes whatever
    // alternative is left and reads its page, so a new kind of item needs its own branch.
    return std::visit(
        [&](const auto& it) -> QVariantMap {
            using Kind = std::decay_t<decltype(it)>;
            if constexpr (std::is_same_v<Kind, BookChapterItem>) {
                // A chapter is compact only at the very start: at index 0, or at index 1 behind a
                // page item. After a page item further on it is not.
                const bool compact =
                    index == 0 || (index == 1 && std::holds_alternative<BookPageItem>(items.at(0)));
                return {{u"kind"_s, u"chapter"_s}, {u"title"_s, it.section->title}, {u"compact"_s, compact}};
            } else if constexpr (std::is_same_v<Kind, BookSectionTitleItem>) {
                // Unlike a chapter, this title is compact after any chapter or page item, wherever
                // it stands.
                const bool compact =
                    index == 0 || holds<BookChapterItem>(previous) || holds<BookPageItem>(previous);
                return {{u"kind"_s, u"topic"_s}, {u"title"_s, it.topic->title}, {u"compact"_s, compact}};
            } else if constexpr (std::is_same_v<Kind, BookBlockItem>) {
                // isFirst marks the start of a run of blocks; at index 0 there is no previous
                // item, so it is true.
                return {{u"kind"_s, u"block"_s},
                        {u"block"_s, QVariant::fromValue(it.block())},
                        {u"isFirst"_s, !holds<BookBlockItem>(previous)}};
            } else {
                return {{u"kind"_s, u"page"_s},
                        {u"page"_s, it.page},
                        {u"pageLabel"_s, pageLabel(it.page)},
                        {u"accessibleName"_s, u"بداية الصفحة "_s + formatNumerals(QString::number(it.page))}};
            }
        },
        items.at(index));
}

void AwqafBookReaderState::trackTop(const QVariantList& boxes)
{
    QList<BookItemBox> built;
    built.reserve(boxes.size());
    for (const QVariant& value : boxes) {
        const QVariantMap box = value.toMap();
        // A box without "laidOut" counts as laid out; other missing values read as 0.
        built.append({box.value(u"index"_s).toInt(), box.value(u"y"_s).toDouble(), box.value(u"height"_s).toDouble(),
                      box.value(u"laidOut"_s, true).toBool()});
    }
    // With no top item found, the last known place is kept, and so remains the one to be saved.
    const std::optional<BookTopItem> top = bookTopItem(built);
    if (!top)
        return;
    // qFuzzyCompare is relative and fails against zero, hence the shift by 1. Comparing 0 with
    // 1e-14 directly reports a difference; comparing 1 with 1 + 1e-14 does not, and no signal is
    // sent.
    if (!qFuzzyCompare(top->offset + 1, m_topOffset + 1)) {
        m_topOffset = top->offset;
        emit topOffsetChanged();
    }
    if (top->index != m_top) {
        m_top = top->index;
        emit topChanged();
    }
}

void AwqafBookReaderState::savePosition()
{
    if (!m_book || m_top < 0 || m_top >= itemCount() || !m_ports.storePosition)
        return;
    // The item's key is stored, not its index, and finishLoad() looks it up again. A negative
    // offset is stored as 0.
    const BookPosition position{bookItemKey(m_book->items().at(m_top)), std::max(0.0, m_topOffset)};
    m_ports.storePosition(BookPosition::preferenceKey(m_dir), position.value());
}

void AwqafBookReaderState::jumpTo(int index, double lead)
{
    // An empty book must return here, because the clamp below needs an upper bound of at least 0.
    if (!m_book || itemCount() == 0)
        return;
    // In a book of 300 items, index 500 lands on 299 and -3 on 0.
    const int target = std::clamp(index, 0, itemCount() - 1);
    m_anchor = target;
    // A lead of 40 becomes -40, opposite in sign to the offsets savePosition() stores.
    m_pendingOffset = -lead;
    m_saveAfterMove = true;
    // Grows with each jump, so two jumps to the same item can still be told apart.
    ++m_generation;
    // Compared before m_top is overwritten. Only topChanged depends on it; the other two signals
    // are sent even for the current item, as the view may have scrolled within it.
    const bool moved = target != m_top;
    m_top = target;
    m_topOffset = 0;
    emit anchorChanged();
    if (moved)
        emit topChanged();
    emit topOffsetChanged();
}

QVariantMap AwqafBookReaderState::footnote(int itemIndex, int number) const
{
    if (!m_book || itemIndex < 0 || itemIndex >= itemCount())
        return {};
    // Only block items carry an article; the other kinds give an empty map.
    const auto* block = std::get_if<BookBlockItem>(&m_book->items().at(itemIndex));
    return block ? mawsuahFootnoteSheet(block->article.get(), number) : QVariantMap();
}

QVariantList AwqafBookReaderState::contents() const
{
    QVariantList out;
    if (!m_book)
        return out;
    for (const BookContentsEntry& entry : m_book->contents())
        out.append(QVariantMap{{u"title"_s, entry.title},
                               {u"level"_s, entry.level},
                               {u"item"_s, entry.itemIndex},
                               {u"page"_s, entry.page ? formatNumerals(QString::number(*entry.page)) : QString()}});
    return out;
}

int AwqafBookReaderState::currentContentsRow() const
{
    if (!m_book || m_top < 0 || m_top >= itemCount())
        return -1;
    // Without a topic at the top, no row is current and the answer is -1.
    const auto& topic = m_book->topicOfItem().at(m_top);
    if (!topic)
        return -1;
    const QList<BookContentsEntry>& entries = m_book->contents();
    for (int row = 0; row < entries.size(); ++row) {
        if (entries[row].level == 1 && entries[row].title == topic->title)
            return row;
    }
    return -1;
}

QString AwqafBookReaderState::pageFieldHint() const
{
    const std::optional<int> page =
        m_book && m_top >= 0 && m_top < itemCount() ? m_book->pageOfItem().at(m_top) : std::nullopt;
    return page ? u"رقم الصفحة (أنت في ص "_s + formatNumerals(QString::number(*page)) + u")"_s : u"رقم الصفحة"_s;
}

QVariantMap AwqafBookReaderState::pageItem(const QString& typed) const
{
    if (!m_book)
        return {};
    // Text that is no page number and a page without an item end in the same error. If the book
    // runs from 5 to 320 and nothing is found for 400, the message names 5 and 320. The map holds
    // either "item" or "error", and is empty only when there is no book.
    if (const std::optional<int> page = bookPageField(typed)) {
        if (const std::optional<int> item = m_book->itemForPage(*page))
            return {{u"item"_s, *item}};
    }
    const auto number = [](std::optional<int> page) { return formatNumerals(QString::number(page.value_or(1))); };
    return {{u"error"_s, u"صفحات الكتاب من "_s + number(m_book->firstPage()) + u" إلى "_s + number(m_book->lastPage())}};
}

void AwqafBookReaderState::chooseHit(const QString& query, const QList<BookSearchHit>& hits, int index)
{
    if (!m_book)
        return;
    const std::optional<BookSearchHit> hit = m_search->choose(query, hits, index);
    if (!hit)
        return;
    jumpTo(hit->itemIndex, kHitLead);
    // jumpTo() clamps its index, but the hit's own index is used here, so it is checked again. The
    // note is announced after the jump, when m_anchor is already set, and only for a block, since
    // footnote() has nothing for other items.
    if (hit->noteNumber && hit->itemIndex >= 0 && hit->itemIndex < itemCount() &&
        std::holds_alternative<BookBlockItem>(m_book->items().at(hit->itemIndex)))
        emit noteAfterJump(hit->itemIndex, *hit->noteNumber);
}

void AwqafBookReaderState::goToHit(int index)
{
    // Stepping between hits only jumps; it does not announce a note as chooseHit() does.
    if (const std::optional<BookSearchHit> hit = m_search->step(index))
        jumpTo(hit->itemIndex, kHitLead);
}

void AwqafBookReaderState::endSearch()
{
    m_search->end();
}

void AwqafBookReaderState::goToAyah(int surah, int ayah)
{
    goToCitedAyah(this, m_ports.ayahWay, surah, ayah, [this](const QString& message) { emit toastRequested(message); });
}

void AwqafBookReaderState::stepScale(int steps)
{
    applySettings(m_settings.stepped(steps), true);
}

void AwqafBookReaderState::setJustify(bool justify)
{
    // The first argument is the text scale, left empty here because only the justification is
    // being set.
    applySettings(m_settings.copyWith({}, justify), true);
}

void AwqafBookReaderState::applySettings(const ReaderDisplaySettings& settings, bool store)
{
    // When store is false an empty function of the same type is passed in place of the saving
    // port. The signal follows only if the call returns true.
    if (takeStudySettings(m_settings, settings, store ? m_ports.saveSettings : decltype(m_ports.saveSettings)()))
        emit settingsChanged();
}

// Another reader changed the shared scale: this text follows.
void AwqafBookReaderState::followTextScale()
{
    // No saving port is passed here; this reader only takes over the scale.
    if (followStudyTextScale(m_settings))
        emit settingsChanged();
}

} // namespace sq
