#pragma once

// The printed page's cut-out as an item: sized to the crop's aspect within its width (or
// `drawWidth`) and `maxHeight`, drawn centred; repainted only when what it draws changes.

#include "features/study_tools/vocab/vocab_ink_painter.h"
// Declares MushafWordIndexPtr as a QVariant type.
#include "features/quran/printed/views/printed_word_item.h"

#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace sq {

class VocabInk : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // A MushafWordIndexPtr, or nothing.
    Q_PROPERTY(QVariant wordIndex READ wordIndexValue WRITE setWordIndexValue NOTIFY inputsChanged)
    // Page-normalised.
    Q_PROPERTY(QRectF crop READ crop WRITE setCrop NOTIFY inputsChanged)
    Q_PROPERTY(sq::MushafPalette palette READ palette WRITE setPalette NOTIFY inputsChanged)
    Q_PROPERTY(QList<int> golden READ golden WRITE setGolden NOTIFY inputsChanged)
    // Ordered lists of {word, color}.
    Q_PROPERTY(QVariantList tints READ tints WRITE setTints NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList rings READ rings WRITE setRings NOTIFY inputsChanged)
    // Surah and ayah in full ink; 0: no focus.
    Q_PROPERTY(int focusSurah READ focusSurah WRITE setFocusSurah NOTIFY inputsChanged)
    Q_PROPERTY(int focusAyah READ focusAyah WRITE setFocusAyah NOTIFY inputsChanged)
    Q_PROPERTY(double dim READ dim WRITE setDim NOTIFY inputsChanged)
    Q_PROPERTY(double maxHeight READ maxHeight WRITE setMaxHeight NOTIFY inputsChanged)
    // The width to draw at; 0 or less: the item's width.
    Q_PROPERTY(double drawWidth READ drawWidth WRITE setDrawWidth NOTIFY inputsChanged)
    Q_PROPERTY(QSizeF inkSize READ inkSize NOTIFY inkSizeChanged)
    // How many times it painted (the tests count repaints).
    Q_PROPERTY(int paints READ paints NOTIFY painted)

public:
    explicit VocabInk(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    QVariant wordIndexValue() const;
    void setWordIndexValue(const QVariant& value);
    QRectF crop() const;
    void setCrop(const QRectF& crop);
    MushafPalette palette() const { return m_inputs.palette; }
    void setPalette(const MushafPalette& palette);
    QList<int> golden() const { return m_inputs.golden; }
    void setGolden(const QList<int>& golden);
    QVariantList tints() const { return m_tints; }
    void setTints(const QVariantList& tints);
    QVariantList rings() const { return m_rings; }
    void setRings(const QVariantList& rings);
    int focusSurah() const { return m_focusSurah; }
    void setFocusSurah(int surah);
    int focusAyah() const { return m_focusAyah; }
    void setFocusAyah(int ayah);
    double dim() const { return m_inputs.dim; }
    void setDim(double dim);
    double maxHeight() const { return m_maxHeight; }
    void setMaxHeight(double height);
    double drawWidth() const { return m_drawWidth; }
    void setDrawWidth(double width);
    QSizeF inkSize() const { return m_inkSize; }
    int paints() const { return m_paints; }

    const VocabInkInputs& inputs() const { return m_inputs; }

signals:
    void inputsChanged();
    void inkSizeChanged();
    void painted();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void replace(VocabInkInputs next);
    void resize();

    VocabInkInputs m_inputs;
    QVariantList m_tints;
    QVariantList m_rings;
    int m_focusSurah = 0;
    int m_focusAyah = 0;
    double m_maxHeight = 0;
    double m_drawWidth = 0;
    QSizeF m_inkSize;
    int m_paints = 0;
};

} // namespace sq
