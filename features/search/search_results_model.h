#pragma once

// The results list of one search answer for the views: one row per heading, tile, show-all
// tile, near note and chip row (search_result_rows.h), with what each row shows. The ayat
// section stays cut at eight until showAll(); a chip toggles the chosen near spelling; a new
// query (a different `query` of the results) resets both. Rows are plain; each ayah tile's
// highlight ranges are worked out when the view asks for them. UI thread.

#include "features/search/search_result_rows.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QHash>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

class SearchResultsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the search screen's state")
    Q_PROPERTY(int count READ rowCount NOTIFY rowsChanged)
    Q_PROPERTY(QString query READ query NOTIFY rowsChanged)
    Q_PROPERTY(bool showingAllAyat READ showingAllAyat NOTIFY rowsChanged)
    Q_PROPERTY(int chosenNear READ chosenNear NOTIFY rowsChanged)

public:
    enum Role {
        KindRole = Qt::UserRole + 1, // "heading", "subHeading", "entry", "ayah", "showAll", "nearNote", "nearChips"
        TitleRole,                   // heading title; entry main line; ayah label; show-all text
        CountRole,                   // the count in the chosen numerals; empty for none
        SubtitleRole,                // an entry's second line
        TextRole,                    // an ayah's text
        RangesRole,                  // an ayah's highlight: [[start, end], ...], merged
        GlyphRole,                   // an entry's islamicon name; empty for none
        IconRole,                    // an entry's Font Awesome code point
        IconRegularRole,
        ToolColorRole,               // the study tool's colour; invalid for the accent
        ChipsRole,                   // the chip row: [{form, count, selected, name}]
        NearRole,                    // an ayah tile under the chips
    };
    Q_ENUM(Role)

    explicit SearchResultsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A different query than the shown one starts with the ayat cut and the default spelling.
    void setResults(const UniversalSearchResults& results);
    const UniversalSearchResults& results() const { return m_results; }
    const QList<SearchResultRow>& rows() const { return m_rows; }
    QString query() const { return m_results.query; }
    bool showingAllAyat() const { return m_showAll; }
    int chosenNear() const { return m_near.value_or(-1); }

    Q_INVOKABLE void showAll();
    // Chooses the spelling, or none when it is the chosen one.
    Q_INVOKABLE void pickNear(int index);
    // A tile was tapped: hitTapped, or nearHitTapped with the chosen spelling's hits.
    Q_INVOKABLE void tap(int row);

signals:
    void rowsChanged();
    void hitTapped(const sq::SearchHit& hit);
    void nearHitTapped(const sq::SearchHit& hit, const QList<sq::SearchHit>& hits);

private:
    void rebuild();
    QVariant rangesOf(int row) const;

    UniversalSearchResults m_results;
    bool m_hasResults = false;
    bool m_showAll = false;
    std::optional<int> m_near;
    QList<SearchResultRow> m_rows;
    mutable QHash<int, QVariant> m_ranges; // by row, made on first read
};

} // namespace sq
