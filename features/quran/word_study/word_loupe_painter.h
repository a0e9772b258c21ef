#pragma once

// The word loupe's drawing: the crop's ink (other lines faded), the word in the accent with
// its star contours, paper fades at the two sides and the pick ring. Contour paths are made
// once per size and geometry and serve both the painting and the tap picking.

#include "features/quran/word_study/word_loupe_geometry.h"

#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace sq {

class WordLoupePainter : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // A WordLoupeGeometryPtr, or nothing.
    Q_PROPERTY(QVariant geometry READ geometryValue WRITE setGeometryValue NOTIFY geometryChanged)
    Q_PROPERTY(QColor inkColour READ inkColour WRITE setInkColour NOTIFY coloursChanged)
    Q_PROPERTY(QColor wordColour READ wordColour WRITE setWordColour NOTIFY coloursChanged)
    Q_PROPERTY(QColor paperColour READ paperColour WRITE setPaperColour NOTIFY coloursChanged)
    Q_PROPERTY(QColor ringColour READ ringColour WRITE setRingColour NOTIFY coloursChanged)
    // A contour index, or -1.
    Q_PROPERTY(int picked READ picked WRITE setPicked NOTIFY pickedChanged)
    // The ring goes around the owning word's whole box (the wrong-word choice).
    Q_PROPERTY(bool wholeWord READ wholeWord WRITE setWholeWord NOTIFY pickedChanged)
    Q_PROPERTY(double clipRadius READ clipRadius WRITE setClipRadius NOTIFY geometryChanged)

public:
    explicit WordLoupePainter(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    // The contour a tap at (x, y) points at, or -1.
    Q_INVOKABLE int contourAt(double x, double y);
    // The loupe's height at a width; 116 without a geometry.
    Q_INVOKABLE double heightFor(double width) const;
    // The centre of the word's box (0), of the word before it (1) or after it (2) in the
    // item; (-1, -1) when there is no such word.
    Q_INVOKABLE QPointF wordCentre(int which) const;
    // How many times the contour paths were made (the cache's misses).
    int pathBuilds() const { return m_pathBuilds; }
    // The paths for the item's current size, from the cache when size and geometry are unchanged.
    const LoupeContourPaths& currentPaths();

    const WordLoupeGeometryPtr& geometry() const { return m_geometry; }
    void setGeometry(WordLoupeGeometryPtr geometry);
    QVariant geometryValue() const;
    void setGeometryValue(const QVariant& value);
    QColor inkColour() const { return m_ink; }
    void setInkColour(const QColor& colour);
    QColor wordColour() const { return m_word; }
    void setWordColour(const QColor& colour);
    QColor paperColour() const { return m_paper; }
    void setPaperColour(const QColor& colour);
    QColor ringColour() const { return m_ring; }
    void setRingColour(const QColor& colour);
    int picked() const { return m_picked; }
    void setPicked(int contour);
    bool wholeWord() const { return m_wholeWord; }
    void setWholeWord(bool whole);
    double clipRadius() const { return m_clipRadius; }
    void setClipRadius(double radius);

signals:
    void geometryChanged();
    void coloursChanged();
    void pickedChanged();

private:
    void setColour(QColor& field, const QColor& colour);

    WordLoupeGeometryPtr m_geometry;
    QColor m_ink = Qt::black;
    QColor m_word = Qt::darkGreen;
    QColor m_paper = Qt::white;
    QColor m_ring = Qt::blue;
    int m_picked = -1;
    bool m_wholeWord = false;
    double m_clipRadius = 0;

    LoupeContourPaths m_paths;
    QSizeF m_pathsSize;
    const WordLoupeGeometry* m_pathsGeometry = nullptr;
    WordLoupeGeometryPtr m_pathsHold; // keeps the cached geometry alive, so identity stays sound
    int m_pathBuilds = 0;
};

} // namespace sq
