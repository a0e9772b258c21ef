/*
 * Turns the full entry lists the screens hand over into small model changes, so a view keeps the
 * cards it has built. setEntries compares the new list with the held rows and chooses between
 * nothing, a reset, and row updates plus an insertion at the end. Lists come in directly or
 * through readSource, which runs when a source is set and whenever its notify signal fires. Words
 * of coming cards are cut before the view hears of the rows.
 */
#include "features/study_tools/corpus/corpus_entries_model.h"

#include "features/quran/printed/views/printed_cut_ahead.h"

#include <QtCore/QMetaProperty>

namespace sq {

CorpusEntriesModel::CorpusEntriesModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void CorpusEntriesModel::setEntries(const QVariantList& entries)
{
    const qsizetype held = m_entries.size();
    qsizetype same = 0;
    while (same < held && same < entries.size() && m_entries.at(same) == entries.at(same))
        ++same;
    // Both lists matched over their full length, so no signal goes out.
    if (same == held && same == entries.size())
        return;
    // Grown at the end; the rows of the last card's run (its card and the empty rows after
    // it) may have changed when its ayah's run went on into the new rows.
    qsizetype lastCard = held - 1;
    // Walks back over the rows without a card to the card that heads the last run, stopping at row
    // 0. With cards at rows 0 and 3 of five held rows, lastCard is 3.
    while (lastCard > 0 && !m_entries.at(lastCard).toMap().value(QStringLiteral("card")).toBool())
        --lastCard;
    // With lastCard 3 and five held rows, eight new rows that first differ at row 4 count as
    // growth, while a first difference at row 2 forces a reset. An empty model has lastCard -1, so
    // its first fill is an insertion too.
    const bool grown = entries.size() >= held && same >= lastCard;
    if (!grown) {
        cutAheadOf(entries, 0);
        beginResetModel();
        m_entries = entries;
        endResetModel();
        emit entriesChanged();
        return;
    }
    qsizetype firstChanged = -1;
    qsizetype lastChanged = -1;
    // Indexing entries up to held is in range because growth requires at least as many new rows as
    // held ones.
    for (qsizetype i = same; i < held; ++i) {
        if (m_entries.at(i) == entries.at(i))
            continue;
        m_entries[i] = entries.at(i);
        firstChanged = firstChanged < 0 ? i : firstChanged;
        lastChanged = i;
    }
    // One signal covers the span from the first to the last changed row, including unchanged rows
    // between them.
    if (firstChanged >= 0)
        emit dataChanged(index(int(firstChanged)), index(int(lastChanged)), {EntryRole});
    if (entries.size() > held) {
        // Comes before beginInsertRows, since the view may build the new cards as soon as the
        // insertion is announced.
        cutAheadOf(entries, held);
        beginInsertRows(QModelIndex(), int(held), int(entries.size() - 1));
        m_entries.append(entries.mid(held));
        endInsertRows();
    }
    emit entriesChanged();
}

void CorpusEntriesModel::cutAheadOf(const QVariantList& entries, qsizetype from) const
{
    // One positive size is enough to go on.
    if (!(m_aheadAyahSize > 0) && !(m_aheadWordsSize > 0))
        return;
    QList<PrintedAheadAyah> ayahs;
    // The limit counts cards, not rows, so rows without a card are passed over without using it
    // up.
    for (qsizetype i = from; i < entries.size() && ayahs.size() < PrintedCutAhead::kMostAyahs; ++i) {
        const QVariantMap entry = entries.at(i).toMap();
        if (!entry.value(QStringLiteral("card")).toBool())
            continue;
        PrintedAheadAyah ayah{entry.value(QStringLiteral("surah")).toInt(), entry.value(QStringLiteral("ayah")).toInt(), {}};
        for (const QVariant& mark : entry.value(QStringLiteral("marks")).toList())
            ayah.rowWords.append(mark.toInt());
        ayahs.append(ayah);
    }
    PrintedCutAhead::cut(ayahs, m_aheadAyahSize, m_aheadWordsSize);
}

void CorpusEntriesModel::setSource(QObject* source)
{
    if (source == m_source)
        return;
    // Without this the former source would go on triggering readSource after being replaced.
    disconnect(m_sourceChanges);
    m_source = source;
    if (source) {
        const QMetaObject* type = source->metaObject();
        const int entries = type->indexOfProperty("entries");
        const QMetaProperty property = entries >= 0 ? type->property(entries) : QMetaProperty();
        // The slot is looked up by its text signature, so renaming readSource breaks this at run
        // time, not at compile time. A source without a notifying "entries" property is read once
        // below and then not followed.
        if (property.hasNotifySignal())
            m_sourceChanges = connect(source, property.notifySignal(), this,
                                      metaObject()->method(metaObject()->indexOfSlot("readSource()")));
    }
    emit sourceChanged();
    readSource();
}

void CorpusEntriesModel::readSource()
{
    setEntries(m_source ? m_source->property("entries").toList() : QVariantList());
}

int CorpusEntriesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant CorpusEntriesModel::data(const QModelIndex& index, int role) const
{
    // checkIndex rejects invalid and out-of-range indexes, which keeps the at() below within the
    // list.
    if (role != EntryRole || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return m_entries.at(index.row());
}

QHash<int, QByteArray> CorpusEntriesModel::roleNames() const
{
    return {{EntryRole, QByteArrayLiteral("placeEntry")}};
}

} // namespace sq
