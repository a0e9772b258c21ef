/*
 * Turns a selection of words into the column of sections a study card shows. A changed index or
 * word list leads to read(), which fetches the facts through a future and accepts them only if no
 * later read has begun; rebuild() then joins facts, selection and pack state into the column. Pack
 * changes enter at onPack(), which reads again, only rebuilds or, during a read, leaves a flag for
 * the read's end to check. The sources are looked up at the first read with a usable selection,
 * unless useSources() has set them.
 */
#include "features/quran/word_study/word_study_card_state.h"

#include "core/numerals/numerals.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "core/platform/haptics.h"
#include "core/registry/service_registry.h"
#include "features/quran/controller/quran_controller.h"

#include <QtCore/QFutureWatcher>
#include <QtGui/QColor>

namespace sq {

namespace {

// The surah's Arabic name from the reader controller's list, else its number.
QString studySurahName(int surah)
{
    if (QuranController* controller = ServiceRegistry::global().tryFind<QuranController>()) {
        for (const SurahModel& model : controller->surahs()) {
            if (model.num == surah)
                return model.nameAr;
        }
    }
    return QString::number(surah);
}

} // namespace

WordStudyCardState::WordStudyCardState(QObject* parent)
    : QObject(parent)
{
}

WordStudyCardState::~WordStudyCardState()
{
    *m_alive = false;
    QObject::disconnect(m_packConnection);
}

// Starts no read; the new sources serve the next one. The memo maps and the clock are kept as
// plain pointers, so they must outlive their use here.
void WordStudyCardState::useSources(WordStudySources sources, WordStudyMemos* memos, Clock* clock)
{
    m_sources = std::move(sources);
    m_memos = memos;
    m_clock = clock;
    // The old pack is let go first, so that only the current one can trigger onPack().
    QObject::disconnect(m_packConnection);
    m_pack = m_sources->pack;
    if (m_pack)
        m_packConnection = connect(m_pack, &WordInfoPack::stateChanged, this, &WordStudyCardState::onPack);
}

void WordStudyCardState::ensureSources()
{
    if (!m_sources)
        useSources(WordStudySources::registered(), &WordStudyMemos::shared(), &Clock::system());
}

QVariant WordStudyCardState::wordIndexValue() const
{
    return m_index ? QVariant::fromValue(m_index) : QVariant();
}

void WordStudyCardState::setWordIndexValue(const QVariant& value)
{
    setWordIndex(value.value<MushafWordIndexPtr>());
}

void WordStudyCardState::setWordIndex(MushafWordIndexPtr index)
{
    if (index == m_index)
        return;
    m_index = std::move(index);
    emit selectionChanged();
    read();
}

void WordStudyCardState::setWords(const QList<int>& words)
{
    if (words == m_words)
        return;
    m_words = words;
    emit selectionChanged();
    // The position label depends on the number of words but is announced by labelChanged, not by
    // selectionChanged.
    emit labelChanged();
    read();
}

void WordStudyCardState::setWordNumber(int n)
{
    if (n == m_wordNumber)
        return;
    m_wordNumber = n;
    emit labelChanged();
}

void WordStudyCardState::setAyahWordCount(int n)
{
    if (n == m_ayahWordCount)
        return;
    m_ayahWordCount = n;
    emit labelChanged();
}

QString WordStudyCardState::selectionKey() const
{
    QStringList parts;
    for (const int p : m_words)
        parts.append(QString::number(p));
    return parts.join(u',');
}

QString WordStudyCardState::title() const
{
    return single() || m_words.isEmpty() ? QStringLiteral("دراسة الكلمة") : QStringLiteral("دراسة العبارة");
}

QString WordStudyCardState::positionLabel() const
{
    const QString n = formatNumerals(QString::number(m_wordNumber));
    const QString m = formatNumerals(QString::number(m_ayahWordCount));
    if (m_words.size() <= 1)
        return QStringLiteral("الكلمة ") + n + QStringLiteral(" من ") + m;
    // Counted from the first number and not looked up: three words from number 3 end at 5, which
    // holds only for an unbroken run.
    const QString l = formatNumerals(QString::number(m_wordNumber + m_words.size() - 1));
    return QStringLiteral("الكلمات ") + n + QChar(0x2025) + l + QStringLiteral(" من ") + m;
}

QList<SelectedWord> WordStudyCardState::selected() const
{
    QList<SelectedWord> out;
    if (!m_index)
        return out;
    for (const int p : m_words) {
        // One position outside the index empties the whole list, so facts are never read for part
        // of a selection. This can happen for a moment when the index is replaced before the
        // words.
        if (p < 0 || p >= m_index->size())
            return {};
        const MushafWord& word = (*m_index)[p];
        out.append({word.key, word.hafsAyah, word.hafsWord});
    }
    return out;
}

int WordStudyCardState::firstSurah() const
{
    const QList<SelectedWord> words = selected();
    return words.isEmpty() ? 0 : words.first().key.surah;
}

int WordStudyCardState::firstAyah() const
{
    const QList<SelectedWord> words = selected();
    return words.isEmpty() ? 0 : words.first().key.ayah;
}

void WordStudyCardState::read()
{
    const QList<SelectedWord> words = selected();
    // Raised even for an empty selection, so that clearing the words also makes a running read's
    // result stale.
    const quint64 generation = ++m_generation;
    m_facts.reset();
    m_failed = false;
    if (words.isEmpty()) {
        m_loading = false;
        rebuild();
        return;
    }
    ensureSources();
    m_loading = true;
    m_packChangedDuringRead = false;
    ++m_reads;
    // Announces the loading state; m_column keeps its former content until the read ends in
    // rebuild().
    emit factsChanged();
    QFuture<WordFacts> future = readWordFacts(words, *m_sources, *m_memos, *m_clock);
    // Owned by the card, so destroying the card also removes the watcher and its handler.
    auto* watcher = new QFutureWatcher<WordFacts>(this);
    connect(watcher, &QFutureWatcher<WordFacts>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        // With reads 1 and 2 under way, the end of read 1 finds the generation at 2 and leaves
        // everything, m_loading included, to read 2.
        if (generation != m_generation)
            return;
        QFuture<WordFacts> done = watcher->future();
        try {
            // The future has already finished, so this does not block; it rethrows an exception
            // stored by the read.
            done.waitForFinished();
            // A cancelled future can finish without a result, and result() must not be called on
            // it; this takes the failure path instead.
            if (done.resultCount() == 0)
                throw QUnhandledException();
            m_facts = done.result();
            m_packInstalled = m_facts->packInstalled;
        } catch (...) {
            debugLog(u"word study: ", QStringLiteral("facts failed (%1)").arg(exceptionText(std::current_exception())));
            m_failed = true;
        }
        m_loading = false;
        // The pack changed while the read ran: what it learned may be old, read again.
        if (m_packChangedDuringRead && m_pack && m_pack->state().installed != m_packInstalled) {
            // Starts a new generation and sets m_loading again; the return skips a rebuild from
            // facts about to be replaced.
            read();
            return;
        }
        rebuild();
    });
    // Set after the handler is connected, so a read that is already done still reaches it.
    watcher->setFuture(future);
}

void WordStudyCardState::rebuild()
{
    WordStudySectionInputs inputs;
    inputs.words = selected();
    inputs.positions = m_words;
    inputs.pack = m_pack ? m_pack->state() : WordInfoPackState{};
    inputs.surahName = &studySurahName;
    if (m_facts)
        m_column = buildWordStudyColumn(*m_facts, inputs);
    else if (m_failed)
        m_column = failedWordStudyColumn(inputs);
    else
        m_column = {};
    emit factsChanged();
}

void WordStudyCardState::onPack()
{
    if (!m_pack)
        return;
    const bool installed = m_pack->state().installed;
    // Compared with what the read learned from the pack: while one runs, its end decides; a
    // failed read is tried again once the pack has changed.
    if (m_loading) {
        m_packChangedDuringRead = true;
        return;
    }
    // Without facts or a failure no selection has been read, so there is nothing to read again.
    if ((m_facts || m_failed) && installed != m_packInstalled) {
        read();
        return;
    }
    // The facts still hold; only the pack state that goes into the column is new.
    rebuild();
}

// An unknown kind does nothing, and a missing number is passed on as 0. A download reports back
// through the pack's stateChanged and so reaches onPack().
void WordStudyCardState::act(const QVariantMap& action)
{
    const QString kind = action.value(QStringLiteral("kind")).toString();
    if (kind == u"downloadPack") {
        if (m_pack)
            m_pack->download();
    } else if (kind == u"openAyah") {
        emit openAyahRequested(action.value(QStringLiteral("surah")).toInt(), action.value(QStringLiteral("ayah")).toInt());
    } else if (kind == u"openRoot") {
        emit openRootRequested(action.value(QStringLiteral("root")).toString());
    } else if (kind == u"openChapter") {
        emit openChapterRequested(action.value(QStringLiteral("chapter")).toString());
    } else if (kind == u"showTanzil") {
        emit tanzilRequested(action);
    } else if (kind == u"openBookPage") {
        emit bookPageRequested(action.value(QStringLiteral("page")).toInt());
    }
}

void WordStudyCardState::selectionClick() const
{
    Haptics::selectionClick();
}

QString WordStudyCardState::richText(const QVariantList& segments, const QColor& accent) const
{
    // HexRgb gives #rrggbb, so any transparency in the accent is dropped.
    return composeStudyRichText(segments, accent.name(QColor::HexRgb));
}

} // namespace sq
