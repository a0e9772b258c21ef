#pragma once

// The printed book's test screen (SQ_GALLERY=books in test mode), over the sample pack (the
// sample server's, under SQ_ASSET_DIR) installed in a temporary folder: SQ_GALLERY_BOOKS names
// what it shows — "cards" (the default: the book card in its four states, the cover page in
// the default light and dark palettes and one printed line), "contents" (the reader with its
// contents sheet open), "search" (the search screen after a query) or "offer" (the download
// offer over an empty folder); in the chrome SQ_GALLERY_PALETTE names.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace sq {

class BooksGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString show READ show CONSTANT)
    // Packs of their own for the offer, a running download and a failed one.
    Q_PROPERTY(QObject* offerPack READ offerPack CONSTANT)
    Q_PROPERTY(QObject* downloadingPack READ downloadingPack CONSTANT)
    Q_PROPERTY(QObject* failedPack READ failedPack CONSTANT)

public:
    explicit BooksGallery(QObject* parent = nullptr);

    // Installs the sample pack as the shared one (an empty one for "offer"); false when the
    // sample is not there.
    static bool prepare();

    QString show() const;
    QObject* offerPack() const;
    QObject* downloadingPack() const;
    QObject* failedPack() const;
};

} // namespace sq
