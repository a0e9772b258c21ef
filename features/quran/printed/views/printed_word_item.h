#pragma once

// The painters of the printed views: one word's own ink cut from the page art, and an ayah's
// end roundel, each drawn into a box so that it sits on the row's common baseline. The item
// reaches `bleed` pixels past its box on every side, so marks above or below the line show.

#include "data/mushaf_words/mushaf_word_index.h"
#include "features/quran/printed/views/printed_word_paths.h"

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QRectF>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

Q_DECLARE_METATYPE(sq::MushafWordIndexPtr)

namespace sq {

class PrintedWordItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // A MushafWordIndexPtr, or nothing.
    Q_PROPERTY(QVariant wordIndex READ wordIndexValue WRITE setWordIndexValue NOTIFY inputsChanged)
    Q_PROPERTY(int word READ word WRITE setWord NOTIFY inputsChanged)
    Q_PROPERTY(double base READ base WRITE setBase NOTIFY inputsChanged)
    Q_PROPERTY(double baselineAt READ baselineAt WRITE setBaselineAt NOTIFY inputsChanged)
    Q_PROPERTY(double inkScale READ inkScale WRITE setInkScale NOTIFY inputsChanged)
    // Pixels per page-art unit sideways; 0 or less: the same as `inkScale`.
    Q_PROPERTY(double horizontalScale READ horizontalScale WRITE setHorizontalScale NOTIFY inputsChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY inputsChanged)
    Q_PROPERTY(QList<int> skip READ skip WRITE setSkip NOTIFY inputsChanged)
    // Page-normalised; empty: the word's own box.
    Q_PROPERTY(QRectF anchor READ anchor WRITE setAnchor NOTIFY inputsChanged)
    Q_PROPERTY(double bleed READ bleed WRITE setBleed NOTIFY inputsChanged)

public:
    struct Inputs
    {
        MushafWordIndexPtr index;
        int word = -1;
        double base = 0;
        double baselineAt = 0;
        double scale = 0;
        double horizontalScale = 0;
        QColor colour;
        QList<int> skip;
        QRectF anchor;
    };

    explicit PrintedWordItem(QQuickItem* parent = nullptr);

    // The page rectangle the word's ink is drawn from, with its box's top left at the origin.
    static QRectF pageRectFor(const Inputs& inputs);
    // The word's filled outline, box top left at the origin; empty when there is nothing to draw.
    static QPainterPath wordPath(const Inputs& inputs);
    static void paintWord(QPainter& painter, const Inputs& inputs, QPointF origin);
    // Has the outlines of the words about to be painted cut ahead, off this thread; given
    // where each will be painted (paintWord's origin) and the device's pixels per unit, also
    // filled there ahead, so that painting them only copies their pictures.
    static void prepareWords(const QList<Inputs>& words, const QList<QPointF>& origins = {}, double deviceScale = 0);
    // What prepareWords hands the outline store.
    static QList<PrintedWordPaths::Request> requestsFor(const QList<Inputs>& words, const QList<QPointF>& origins,
                                                        double deviceScale);
    // The index by identity and the number of left-out contours; the rest by value.
    static bool shouldRepaint(const Inputs& before, const Inputs& after);

    void paint(QPainter* painter) override;
    const Inputs& inputs() const { return m_inputs; }
    int repaintRequests() const { return m_repaints; }

    QVariant wordIndexValue() const;
    void setWordIndexValue(const QVariant& value);
    int word() const { return m_inputs.word; }
    void setWord(int word);
    double base() const { return m_inputs.base; }
    void setBase(double base);
    double baselineAt() const { return m_inputs.baselineAt; }
    void setBaselineAt(double at);
    double inkScale() const { return m_inputs.scale; }
    void setInkScale(double scale);
    double horizontalScale() const { return m_inputs.horizontalScale; }
    void setHorizontalScale(double scale);
    QColor color() const { return m_inputs.colour; }
    void setColor(const QColor& colour);
    QList<int> skip() const { return m_inputs.skip; }
    void setSkip(const QList<int>& skip);
    QRectF anchor() const { return m_inputs.anchor; }
    void setAnchor(const QRectF& anchor);
    double bleed() const { return m_bleed; }
    void setBleed(double bleed);

signals:
    void inputsChanged();

private:
    void apply(const Inputs& next);

    Inputs m_inputs;
    double m_bleed = 0;
    int m_repaints = 0;
};

class PrintedRoundelItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // The word index whose ink map holds the roundel.
    Q_PROPERTY(QVariant wordIndex READ wordIndexValue WRITE setWordIndexValue NOTIFY inputsChanged)
    Q_PROPERTY(int ayahPosition READ ayahPosition WRITE setAyahPosition NOTIFY inputsChanged)
    Q_PROPERTY(double roundelLeft READ left WRITE setLeft NOTIFY inputsChanged)
    Q_PROPERTY(double base READ base WRITE setBase NOTIFY inputsChanged)
    Q_PROPERTY(double baselineAt READ baselineAt WRITE setBaselineAt NOTIFY inputsChanged)
    Q_PROPERTY(double inkScale READ inkScale WRITE setInkScale NOTIFY inputsChanged)
    Q_PROPERTY(QColor goldColor READ goldColor WRITE setGoldColor NOTIFY inputsChanged)
    Q_PROPERTY(QColor pieceColor READ pieceColor WRITE setPieceColor NOTIFY inputsChanged)
    Q_PROPERTY(QColor digitColor READ digitColor WRITE setDigitColor NOTIFY inputsChanged)
    Q_PROPERTY(double bleed READ bleed WRITE setBleed NOTIFY inputsChanged)

public:
    struct Inputs
    {
        MushafInkMapPtr map;
        int ayah = -1;
        double left = 0;
        double base = 0;
        double baselineAt = 0;
        double scale = 0;
        QColor gold;
        QColor pieces;
        QColor digits;
    };

    explicit PrintedRoundelItem(QQuickItem* parent = nullptr);

    // Gold pieces, other pieces, then digits, box top left at the origin.
    static void paintRoundel(QPainter& painter, const Inputs& inputs, QPointF origin);
    static bool shouldRepaint(const Inputs& before, const Inputs& after);

    void paint(QPainter* painter) override;
    const Inputs& inputs() const { return m_inputs; }
    int repaintRequests() const { return m_repaints; }

    QVariant wordIndexValue() const { return m_index; }
    void setWordIndexValue(const QVariant& value);
    int ayahPosition() const { return m_inputs.ayah; }
    void setAyahPosition(int ayah);
    double left() const { return m_inputs.left; }
    void setLeft(double left);
    double base() const { return m_inputs.base; }
    void setBase(double base);
    double baselineAt() const { return m_inputs.baselineAt; }
    void setBaselineAt(double at);
    double inkScale() const { return m_inputs.scale; }
    void setInkScale(double scale);
    QColor goldColor() const { return m_inputs.gold; }
    void setGoldColor(const QColor& c);
    QColor pieceColor() const { return m_inputs.pieces; }
    void setPieceColor(const QColor& c);
    QColor digitColor() const { return m_inputs.digits; }
    void setDigitColor(const QColor& c);
    double bleed() const { return m_bleed; }
    void setBleed(double bleed);

signals:
    void inputsChanged();

private:
    void apply(const Inputs& next);

    QVariant m_index;
    Inputs m_inputs;
    double m_bleed = 0;
    int m_repaints = 0;
};

} // namespace sq
