#pragma once

// One page of the printed book in a palette's four colours, whole or cut down to a clip
// rectangle in art units (a printed line). The compiled page comes from BookPageCache; the view
// decodes it with its inks' sentinel map, once per inks (equal inks are not decoded again),
// and releases the old picture when a new one replaces it. A page that cannot be had shows a
// broken-image glyph in the ink at 40 %; while a page loads, only the paper.

#include "features/books/book_inks.h"
#include "features/books/book_page_cache.h"

#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

#include <memory>

namespace sq {

class VectorPicture;

class BookPageView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    // The part of the page shown, in art units (a printed line's box); empty: the whole page.
    Q_PROPERTY(QRectF cut READ cut WRITE setCut NOTIFY cutChanged)
    Q_PROPERTY(QColor paper READ paper WRITE setPaper NOTIFY inksChanged)
    Q_PROPERTY(QColor ink READ ink WRITE setInk NOTIFY inksChanged)
    Q_PROPERTY(QColor gold READ gold WRITE setGold NOTIFY inksChanged)
    // Width over height of what the view shows (the clip, else the page).
    Q_PROPERTY(double aspect READ aspect NOTIFY aspectChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
    // How many times this view decoded a page (tests).
    Q_PROPERTY(int decodes READ decodes NOTIFY stateChanged)

public:
    explicit BookPageView(QQuickItem* parent = nullptr);
    ~BookPageView() override;

    int page() const { return m_page; }
    void setPage(int page);
    QRectF cut() const { return m_clip; }
    void setCut(const QRectF& cut);
    QColor paper() const { return QColor::fromRgba(m_inks.paper); }
    QColor ink() const { return QColor::fromRgba(m_inks.ink); }
    QColor gold() const { return QColor::fromRgba(m_inks.gold); }
    void setPaper(const QColor& c);
    void setInk(const QColor& c);
    void setGold(const QColor& c);
    double aspect() const;
    bool failed() const { return m_failed; }
    bool ready() const { return bool(m_picture); }
    int decodes() const { return m_decodes; }
    const BookInks& inks() const { return m_inks; }

    void paint(QPainter* painter) override;

signals:
    void pageChanged();
    void cutChanged();
    void inksChanged();
    void aspectChanged();
    void stateChanged();

protected:
    void componentComplete() override;

private:
    void reload();
    void take(BookPageCache::Art art);
    void decode();
    void setInks(BookInks inks);

    int m_page = 0;
    QRectF m_clip;
    BookInks m_inks;
    BookPageCache::Art m_art;
    std::shared_ptr<const VectorPicture> m_picture;
    QList<QPair<QRectF, QImage>> m_images; // decoded once per page
    std::optional<BookInks> m_decodedFor;
    bool m_failed = false;
    bool m_decodePending = false;
    int m_decodes = 0;
    int m_request = 0;
};

} // namespace sq
