#pragma once

// The range chips of the surah information drawn as pictures, so that a chip sits inline in
// its item's rich text, centred on the text's last line, and the text is laid out once: a
// rounded outline (radius 7, the accent at 35 %) around the range in bold accent. A picture's
// id is "<accent ARGB hex>/<pixel size>/<the range, percent-encoded>"; it is drawn at twice
// its logical size. Registered on an engine as "surahinfochip" by the first view model made
// there.

#include <QtCore/QSizeF>
#include <QtGui/QColor>
#include <QtQuick/QQuickImageProvider>

class QQmlEngine;

namespace sq {

class SurahInfoChipImages : public QQuickImageProvider
{
public:
    static constexpr auto kId = "surahinfochip";

    SurahInfoChipImages();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    static void installOn(QQmlEngine* engine);
    // The chip's logical size for its text at a pixel size.
    static QSizeF chipSize(const QString& text, int pixelSize);
    // The inline rich text of a chip: a link "ayah:<n>" around its picture.
    static QString chipHtml(const QString& text, int ayah, int pixelSize, const QColor& accent);
};

} // namespace sq
