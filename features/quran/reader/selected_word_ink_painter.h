#pragma once

// The ink of the selected words, filled over the page: the words' contours with their star
// marks, even-odd, the whole page mapped onto the image rectangle. Colour 0xFFF5B867 over a
// dark palette and 0xFFA2400F over a light one (`colourFor`); the fade is the item's opacity.

#include "core/kit/sparse_painted_item.h"
#include "data/mushaf_words/mushaf_word_index.h"
#include "features/quran/reader/leaf_selection.h"

#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

namespace sq {

class SelectedWordInkPainter : public SparsePaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sq::LeafSelection* selection READ selection WRITE setSelection NOTIFY inputsChanged)
    Q_PROPERTY(QRectF imageRect READ imageRect WRITE setImageRect NOTIFY inputsChanged)
    Q_PROPERTY(QColor colour READ colour WRITE setColour NOTIFY inputsChanged)
    // Sets the colour of the palette's kind.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY inputsChanged)

public:
    struct Inputs
    {
        MushafWordIndexPtr index;
        QList<int> words;
        QRectF imageRect;
        QColor colour;
    };

    explicit SelectedWordInkPainter(QQuickItem* parent = nullptr);

    static QColor colourFor(bool dark) { return QColor::fromRgba(dark ? 0xFFF5B867 : 0xFFA2400F); }
    // Another index object, image rectangle, colour or list of words repaints.
    static bool needsRepaint(const Inputs& before, const Inputs& after);
    static void paint(QPainter* painter, const Inputs& inputs);

    LeafSelection* selection() const { return m_selection; }
    void setSelection(LeafSelection* selection);
    QRectF imageRect() const { return m_inputs.imageRect; }
    void setImageRect(QRectF rect);
    QColor colour() const { return m_inputs.colour; }
    void setColour(QColor colour);
    bool dark() const { return m_inputs.colour == colourFor(true); }
    void setDark(bool dark) { setColour(colourFor(dark)); }
    const Inputs& inputs() const { return m_inputs; }
    int paints() const { return m_paints; }

    void paint(QPainter* painter) override;

signals:
    void inputsChanged();

private:
    void take(Inputs next);

    QPointer<LeafSelection> m_selection;
    QMetaObject::Connection m_sub;
    Inputs m_inputs;
    int m_paints = 0;
};

} // namespace sq
