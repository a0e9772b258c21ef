#pragma once

#include "core/kit/sparse_painted_item.h"
#include "data/mushaf_words/mushaf_word_index.h"
#include "packages/mushaf_share/ink_map.h"

#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace sq {

// The page test screen's look at a page's ink map: every contour drawn over the page in
// alternating colours per ayah ("ayahs"), per line ("lines") or in one colour per kind
// ("kinds"), and each ayah-end roundel's gold and ornament pieces and digits; or ("words")
// every word of the page from the word repository's index over that map, neighbouring words
// in alternating tints. It asks the registered ink, geometry and word repositories,
// registering them first where they are missing.
class MushafPageInkOverlay : public SparsePaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool hasMap READ hasMap NOTIFY mapChanged)
    Q_PROPERTY(bool hasWords READ hasWords NOTIFY mapChanged)

public:
    explicit MushafPageInkOverlay(QQuickItem* parent = nullptr);

    int page() const { return m_page; }
    void setPage(int page);
    const QString& mode() const { return m_mode; }
    void setMode(const QString& mode);
    bool hasMap() const { return m_map != nullptr; }
    bool hasWords() const { return m_words != nullptr; }

    void paint(QPainter* painter) override;

    // The geometry, word and ink repositories, each registered only where it is missing.
    static void ensureServices();

signals:
    void pageChanged();
    void modeChanged();
    void mapChanged();

private:
    void load();
    void loadWords(int generation);

    int m_page = 0;
    QString m_mode;
    MushafInkMapPtr m_map;
    MushafWordIndexPtr m_words;
    int m_generation = 0;
};

} // namespace sq
