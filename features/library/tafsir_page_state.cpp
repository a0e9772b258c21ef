/*
 * Turns one entry of the reader into the values a QML page binds to. A change of reader or index,
 * or new data in the reader, leads to refresh(), which works in two steps: the entry's own labels
 * and tafsir text are set and announced at once, then the Quran text and the focus range follow
 * when their future finishes. The request counter ties the two steps together, so a late answer
 * for a former entry changes nothing.
 */
#include "features/library/tafsir_page_state.h"

#include "core/async/when_finished.h"
#include "core/numerals/numerals.h"
#include "features/tafsir_audio/tafsir_access.h"
#include "features/library/tafsir_audio_follow.h"
#include "features/library/tafsir_ayah_reader_state.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

TafsirPageState::TafsirPageState(QObject* parent)
    : QObject(parent)
{
}

void TafsirPageState::componentComplete()
{
    // The setters may run before this point, and refresh() returns early until the flag is set, so
    // the first real refresh sees the reader and the index together.
    m_complete = true;
    refresh();
}

void TafsirPageState::setReader(TafsirAyahReaderState* reader)
{
    if (reader == m_reader)
        return;
    if (m_reader)
        disconnect(m_reader, nullptr, this, nullptr);
    m_reader = reader;
    if (m_reader)
        connect(m_reader, &TafsirAyahReaderState::dataChanged, this, &TafsirPageState::refresh);
    emit inputsChanged();
    refresh();
}

void TafsirPageState::setIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    emit inputsChanged();
    refresh();
}

QString TafsirPageState::cardLabel() const
{
    return m_spans ? u"نص الآيات"_s : u"نص الآية"_s;
}

QString TafsirPageState::heading() const
{
    return m_spans ? u"تفسير "_s + m_ayahLabel + u" معًا"_s : QString();
}

void TafsirPageState::refresh()
{
    if (!m_complete)
        return;
    // Counted up before the entry is looked up, so a page left without an entry also drops a Quran
    // text still on its way.
    const int request = ++m_request;
    const TafsirEntry* entry = m_reader ? m_reader->entryAt(m_index) : nullptr;
    if (!entry) {
        m_entryId.clear();
        m_tafsirText.clear();
        m_printedAyahs.clear();
        emit entryChanged();
        return;
    }
    m_entryId = entry->id();
    m_surah = entry->surah;
    m_surahTitle = entry->surahTitle;
    m_ayahLabel = entry->ayahLabel();
    m_spans = entry->spans();
    m_heroNumbers = m_spans ? formatNumerals(QString::number(entry->displayAyahNumber())) + u'–'
                                  + formatNumerals(QString::number(entry->displayLastAyahNumber()))
                            : formatNumerals(QString::number(entry->displayAyahNumber()));
    // Trimmed just as tafsirPageFocus() trims it, because the focus offsets count from the start
    // of the trimmed text.
    m_tafsirText = entry->first.text.trimmed();
    m_printedAyahs = tafsirPrintedAyahs(*entry);
    m_listenFirst = 0;
    m_listenLast = 0;
    if (m_reader->bookId() == QLatin1String(kShortTafsirBookId)) {
        const QList<int> heard = tafsirPassageMushafAyahs(entry->surah, entry->first.ayah, entry->lastAyah);
        if (!heard.isEmpty()) {
            m_listenFirst = heard.first();
            m_listenLast = heard.last();
        }
    }
    m_quranReady = false;
    m_quranText.clear();
    m_focusStart = -1;
    m_focusEnd = -1;
    emit entryChanged();
    emit quranChanged();

    // The callback may run after the reader has replaced its data, so it takes a copy and not the
    // pointer.
    const TafsirEntry copy = *entry;
    const QList<int> focusAyahs = m_reader->focus() ? m_reader->focus()->ayahsIn(copy) : QList<int>();
    whenFinished(this, m_reader->quranTextFor(m_index),
                 [request, copy, focusAyahs](TafsirPageState& self, QFuture<TafsirQuranText> done) {
                     if (request != self.m_request)
                         return;
                     // A future that failed holds no result, and result() would throw; an empty
                     // text still lets the page become ready.
                     const TafsirQuranText text = done.resultCount() ? done.result() : TafsirQuranText();
                     self.m_quranReady = true;
                     self.m_quranText = text.text.trimmed();
                     if (const std::optional<TafsirSpan> focus = tafsirPageFocus(copy, focusAyahs, text.byHafs)) {
                         self.m_focusStart = int(focus->start);
                         self.m_focusEnd = int(focus->end);
                     }
                     emit self.quranChanged();
                 });
}

} // namespace sq
