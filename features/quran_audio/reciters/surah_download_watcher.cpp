/*
 * Feeds the rows of a surah list from a downloads port. Each statesChanged signal runs sync, which
 * takes the port's whole map, hands every existing cell its entry, recounts the totals and then
 * raises the revision. Cells are made lazily by cell, owned by the watcher and kept until dispose,
 * so repeated requests for a surah return the same pointer.
 */
#include "features/quran_audio/reciters/surah_download_watcher.h"

#include "features/quran_audio/reciters/reciter_detail_rules.h"
#include "features/quran_audio/reciters/reciter_downloads_port.h"

#include <QtQml/QJSEngine>

#include <algorithm>

namespace sq {

SurahStateCell::SurahStateCell(int surah, const SurahDownloadState& state, QObject* parent)
    : QObject(parent), m_surah(surah), m_state(state)
{
}

bool SurahStateCell::store(const SurahDownloadState& state)
{
    // An equal state stops here, so neither the publication count nor the row's bindings move.
    if (state == m_state)
        return false;
    m_state = state;
    ++m_publications;
    emit changed();
    return true;
}

QVariantMap SurahStateCell::control() const
{
    const SurahStateControl c = surahStateControl(m_state);
    return {{QStringLiteral("kind"), int(c.kind)},
            {QStringLiteral("icon"), c.icon},
            {QStringLiteral("tone"), c.tone},
            {QStringLiteral("tooltip"), c.tooltip},
            {QStringLiteral("label"), c.label},
            {QStringLiteral("action"), surahControlActionName(c.action)}};
}

bool SurahStateCell::playable() const
{
    return surahRowPlayable(m_state, SurahPlayback::none);
}

bool SurahStateCell::playableIn(int playback) const
{
    // The position arrives as a plain int, so it is forced into 0 to 2 before the cast: 7 becomes
    // 2 and -1 becomes 0.
    return surahRowPlayable(m_state, SurahPlayback(std::clamp(playback, 0, 2)));
}

void SurahStateCell::setSurahName(const QString& name)
{
    if (name == m_surahName)
        return;
    m_surahName = name;
    // Shares the signal of the state, because accessibleName depends on both; m_publications
    // counts state changes only.
    emit changed();
}

QString SurahStateCell::accessibleName() const
{
    return m_surahName.isEmpty() ? QString() : surahRowAccessibleName(m_surahName, m_state);
}

bool SurahStateCell::pickable() const
{
    return surahPickable(m_state);
}

SurahDownloadWatcher::SurahDownloadWatcher(ReciterDownloadsPort& port, QObject* parent)
    : QObject(parent), m_port(&port)
{
    m_subscription = connect(&port, &ReciterDownloadsPort::statesChanged, this, &SurahDownloadWatcher::sync);
    sync();
}

SurahDownloadWatcher::~SurahDownloadWatcher()
{
    dispose();
}

SurahStateCell* SurahDownloadWatcher::cell(int surah)
{
    if (SurahStateCell* known = m_cells.value(surah))
        return known;
    const SurahDownloadState state = m_port ? m_port->stateFor(surah) : SurahDownloadState::defaultFor(surah);
    auto* made = new SurahStateCell(surah, state, this);
    // Handed to the rows' QML, which must never collect it.
    QJSEngine::setObjectOwnership(made, QJSEngine::CppOwnership);
    m_cells.insert(surah, made);
    return made;
}

void SurahDownloadWatcher::sync()
{
    if (!m_port)
        return;
    const QHash<int, SurahDownloadState> states = m_port->surahStates();
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        const auto found = states.constFind(it.key());
        // A surah the map no longer holds falls back to its default, so a dropped state also
        // resets its row.
        it.value()->store(found != states.cend() ? *found : SurahDownloadState::defaultFor(it.key()));
    }
    const ReciterDownloadStats counted = ReciterDownloadStats::of(states);
    if (!(counted == m_stats)) {
        m_stats = counted;
        ++m_statsPublications;
        emit statsChanged();
    }
    // Raised last, so a listener to the revision finds cells and counts already updated.
    ++m_revision;
    emit revisionChanged();
}

void SurahDownloadWatcher::dispose()
{
    // Runs again from the destructor after an explicit call, which is harmless: the connection is
    // gone and the hash empty.
    disconnect(m_subscription);
    m_port = nullptr;
    qDeleteAll(m_cells);
    m_cells.clear();
}

} // namespace sq
