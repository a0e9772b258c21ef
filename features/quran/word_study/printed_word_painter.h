#pragma once

// Chosen words of a page's word index drawn as filled glyph outlines: their union fitted
// into the item as large as fits and centred.

#include "data/mushaf_words/mushaf_word_index.h"
// Declares MushafWordIndexPtr as a QVariant type.
#include "features/quran/printed/views/printed_word_item.h"

#include <QtGui/QColor>
#include <QtGui/QPainterPath>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace sq {

class PrintedWordPainter : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // A MushafWordIndexPtr, or nothing.
    Q_PROPERTY(QVariant wordIndex READ wordIndexValue WRITE setWordIndexValue NOTIFY inputsChanged)
    Q_PROPERTY(QList<int> words READ words WRITE setWords NOTIFY inputsChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY inputsChanged)

public:
    struct Inputs
    {
        MushafWordIndexPtr index;
        QList<int> words;
        QColor colour;
    };

    explicit PrintedWordPainter(QQuickItem* parent = nullptr);

    // The filled outline on a canvas of the size; empty when there is nothing to draw.
    static QPainterPath wordsPath(const Inputs& inputs, QSizeF canvas);
    // Unless the index is the very same, the colour equal and the positions equal.
    static bool shouldRepaint(const Inputs& before, const Inputs& after);

    void paint(QPainter* painter) override;

    QVariant wordIndexValue() const;
    void setWordIndexValue(const QVariant& value);
    QList<int> words() const { return m_inputs.words; }
    void setWords(const QList<int>& words);
    QColor color() const { return m_inputs.colour; }
    void setColor(const QColor& colour);

signals:
    void inputsChanged();

private:
    void replace(Inputs next);
    Inputs m_inputs;
};

} // namespace sq
