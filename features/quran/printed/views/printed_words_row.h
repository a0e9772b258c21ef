#pragma once

// Some words of one ayah, each its own ink cut from the printed page, in one right-to-left
// row `size` high with a separator between them, all painted by one item: for list cards
// whose headers show the words concerned, where an item a word (and one a separator) made
// every scroll step visit them. It shows only once every word is printed; until then (or if
// one never is) `printed` stays false and the view shows its typed words instead. The item
// reaches `bleed` pixels past the row on every side, so marks above or below the line show.

#include "features/quran/printed/views/printed_paint_gate.h"
#include "features/quran/printed/views/printed_word_item.h"

#include <QtCore/QList>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace sq {

class PrintedWordsRow : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int surah READ surah WRITE setSurah NOTIFY inputsChanged)
    Q_PROPERTY(int ayah READ ayah WRITE setAyah NOTIFY inputsChanged)
    // 1-based word numbers in the ayah, in the order shown (the first at the right).
    Q_PROPERTY(QList<int> words READ words WRITE setWords NOTIFY inputsChanged)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY inputsChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY inputsChanged)
    Q_PROPERTY(QString separator READ separator WRITE setSeparator NOTIFY inputsChanged)
    Q_PROPERTY(QFont separatorFont READ separatorFont WRITE setSeparatorFont NOTIFY inputsChanged)
    // Between a word and the separator after it, and between the separator and the next word.
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY inputsChanged)
    Q_PROPERTY(double bleed READ bleed WRITE setBleed NOTIFY bleedChanged)
    Q_PROPERTY(bool printed READ printed NOTIFY rowChanged)
    // The row itself, without the bleed.
    Q_PROPERTY(double rowWidth READ rowWidth NOTIFY rowChanged)
    Q_PROPERTY(double rowHeight READ rowHeight NOTIFY rowChanged)

public:
    // One piece of the row: a word's ink, or a separator, at its place in the row.
    struct Piece
    {
        bool separator = false;
        PrintedWordItem::Inputs inputs; // a word
        QRectF box;                     // in the row
    };

    explicit PrintedWordsRow(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;
    const QList<Piece>& pieces() const { return m_pieces; }
    int repaintRequests() const { return m_repaints; }

    int surah() const { return m_surah; }
    void setSurah(int surah);
    int ayah() const { return m_ayah; }
    void setAyah(int ayah);
    QList<int> words() const { return m_words; }
    void setWords(const QList<int>& words);
    double size() const { return m_size; }
    void setSize(double size);
    QColor color() const { return m_colour; }
    void setColor(const QColor& colour);
    QString separator() const { return m_separator; }
    void setSeparator(const QString& separator);
    QFont separatorFont() const { return m_font; }
    void setSeparatorFont(const QFont& font);
    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);
    double bleed() const { return m_bleed; }
    void setBleed(double bleed);
    bool printed() const { return m_printed; }
    double rowWidth() const { return m_rowWidth; }
    double rowHeight() const { return m_rowHeight; }

signals:
    void inputsChanged();
    // Apart from the inputs: a bleed bound to the row's own size must not be told of its own change.
    void bleedChanged();
    void rowChanged();

protected:
    void componentComplete() override;
    void updatePolish() override;

private:
    // The ayah's words asked for (at once when they are kept), then the row laid out.
    void start();
    void build();

    int m_surah = 0;
    int m_ayah = 0;
    QList<int> m_words;
    double m_size = 24;
    QColor m_colour = Qt::black;
    QString m_separator = QStringLiteral("·");
    QFont m_font;
    double m_spacing = 4;
    double m_bleed = 0;

    quint64 m_generation = 0;
    bool m_startAgain = false;
    bool m_buildAgain = false;
    bool m_printed = false;
    double m_rowWidth = 0;
    double m_rowHeight = 0;
    QList<Piece> m_pieces;
    int m_repaints = 0;
    PrintedPaintGate m_gate{this};
};

} // namespace sq
