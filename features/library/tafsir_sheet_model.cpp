/*
 * Turns the reader data held by the current source into row maps for QML lists. The source is
 * either the ayah reader or the surah index screen; data() and bookId() hide which one it is. The
 * row getters cache nothing: they fetch the data again, pass it with the query to the pure
 * functions of tafsir_sheet_rows, and wrap the result. Without a source or loaded data the lists
 * are empty. A row's index is a position in the data's entries, so it stays meaningful however the
 * list was filtered.
 */
#include "features/library/tafsir_sheet_model.h"

#include "core/prefs/preferences.h"
#include "features/library/tafsir_ayah_reader_state.h"
#include "features/library/tafsir_reader_screen_state.h"
#include "features/library/tafsir_sheet_rows.h"

#include <QtCore/QSet>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

QVariantMap rowValue(const QString& title, const QString& subtitle, int index)
{
    return {{u"title"_s, title}, {u"subtitle"_s, subtitle}, {u"index"_s, index}};
}

QVariantList rowValues(const QList<TafsirSheetRow>& rows)
{
    QVariantList out;
    for (const TafsirSheetRow& row : rows)
        out.append(rowValue(row.title, row.subtitle, row.index));
    return out;
}

} // namespace

TafsirSheetModel::TafsirSheetModel(QObject* parent)
    : QObject(parent)
{
}

void TafsirSheetModel::setSource(QObject* source)
{
    if (source == m_source)
        return;
    m_source = source;
    // Both signals are needed though the query stays the same: the saved rows are notified by
    // sourceChanged, the surah, passage and search rows by queryChanged.
    emit sourceChanged();
    emit queryChanged();
}

void TafsirSheetModel::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
}

// The source is a QPointer, so once the source object is destroyed both casts give null and the
// result is empty.
TafsirReaderDataPtr TafsirSheetModel::data() const
{
    if (auto* reader = qobject_cast<TafsirAyahReaderState*>(m_source))
        return reader->data();
    if (auto* screen = qobject_cast<TafsirReaderScreenState*>(m_source))
        return screen->data();
    return {};
}

QString TafsirSheetModel::bookId() const
{
    if (auto* reader = qobject_cast<TafsirAyahReaderState*>(m_source))
        return reader->bookId();
    if (auto* screen = qobject_cast<TafsirReaderScreenState*>(m_source))
        return screen->bookId();
    return {};
}

QVariantList TafsirSheetModel::surahRows() const
{
    const TafsirReaderDataPtr d = data();
    return d ? rowValues(tafsirSurahRows(*d, m_query)) : QVariantList();
}

QVariantList TafsirSheetModel::passageRows() const
{
    const TafsirReaderDataPtr d = data();
    return d ? rowValues(tafsirPassageRows(*d, m_query)) : QVariantList();
}

QVariantList TafsirSheetModel::searchRows() const
{
    const TafsirReaderDataPtr d = data();
    QVariantList out;
    if (!d)
        return out;
    // The search's default limit applies, so at most 80 rows come back. The snippet is cut from
    // the stored text alone, although the match may lie in the label.
    for (const int i : tafsirSearchResults(*d, m_query)) {
        const TafsirEntry& entry = d->entries.at(i);
        out.append(rowValue(entry.positionLabel(), tafsirSearchSnippet(entry.first.text, m_query), i));
    }
    return out;
}

QVariantList TafsirSheetModel::savedRows() const
{
    const TafsirReaderDataPtr d = data();
    QVariantList out;
    if (!d)
        return out;
    // The stored list, as the reader writes it; the reader's own set when it has one.
    QSet<QString> ids;
    if (auto* reader = qobject_cast<TafsirAyahReaderState*>(m_source)) {
        ids = reader->bookmarks();
    } else {
        // The index screen is not asked for bookmarks, so they are read from the preferences under
        // the prefix followed by the book's id. A missing value counts as an empty list.
        const QStringList stored = Preferences::instance()
                                       .getStringList(QString::fromLatin1(TafsirAyahReaderState::kBookmarksKeyPrefix) + bookId())
                                       .value_or(QStringList());
        ids = QSet<QString>(stored.cbegin(), stored.cend());
    }
    for (const int i : tafsirSavedEntries(*d, ids)) {
        const TafsirEntry& entry = d->entries.at(i);
        out.append(rowValue(entry.positionLabel(), compactTafsirSnippet(entry.first.text), i));
    }
    return out;
}

QString TafsirSheetModel::textSizeLabel(double fontScale)
{
    return tafsirTextSizeLabel(fontScale);
}

QString TafsirSheetModel::lineSpacingLabel(double lineHeightScale)
{
    return tafsirLineSpacingLabel(lineHeightScale);
}

} // namespace sq
