#pragma once

// Where the card studio gets a picture of the user's: the desktop's open-file dialog limited
// to picture files (a port, so tests answer it themselves). Only the path comes back; the
// picture is decoded later, scaled within 2400 × 2400 under an allocation limit
// (decodeImageFileWithin), whatever its size on disk.

#include <QtCore/QFuture>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <optional>

class QQuickItem;

namespace sq {

class CardPicturePicker
{
public:
    virtual ~CardPicturePicker() = default;

    // The picked file's full path; none when the user cancels or the dialog cannot open.
    virtual QFuture<std::optional<QString>> pickPicture(QQuickItem* context) = 0;

    // The process's picker: the dialog unless a test installed another. Returns the old one.
    static CardPicturePicker& instance();
    static std::unique_ptr<CardPicturePicker> install(std::unique_ptr<CardPicturePicker> picker);
};

// The picture files offered: jpg, jpeg, png, bmp, webp, gif, tif, tiff, apng.
QStringList cardPictureSuffixes();
// "صور (*.jpg *.jpeg …)" for the dialog's filter.
QString cardPictureFilter();

// The open-file dialog (Qt Quick Dialogs) on the context's window, in the pictures folder.
class DialogCardPicturePicker : public CardPicturePicker
{
public:
    QFuture<std::optional<QString>> pickPicture(QQuickItem* context) override;
};

} // namespace sq
