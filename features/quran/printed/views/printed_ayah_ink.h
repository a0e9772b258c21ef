#pragma once

// Every word of a printed ayah's rows painted by one item, each at its box in the layout and
// in its own colour, for the views that show the words with nothing over them: one item an
// ayah instead of one a word, so a list card given another ayah repaints its rows rather
// than making its words again. The item reaches `bleed` pixels past the rows on every side.
// In a window, changes are taken in once a frame, at its polish: a card taking another ayah
// and its marks at once lays out and hands the worker its words once, for where it ends.

#include "features/quran/printed/views/printed_ayah_layout.h"
#include "features/quran/printed/views/printed_paint_gate.h"
#include "features/quran/printed/views/printed_word_item.h"

#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace sq {

class PrintedAyahInk : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sq::PrintedAyahLayout* layout READ layout WRITE setLayout NOTIFY inputsChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY inputsChanged)
    // Colours in the order of the layout's `wordNumbers`; a missing or invalid one is `color`.
    Q_PROPERTY(QVariantList inks READ inks WRITE setInks NOTIFY inputsChanged)
    // Word numbers painted in `markColor` where `inks` gives no colour (numbers as the list
    // of script values a view holds, whatever made it).
    Q_PROPERTY(QVariantList markedWords READ markedWordsValue WRITE setMarkedWordsValue NOTIFY inputsChanged)
    Q_PROPERTY(QColor markColor READ markColor WRITE setMarkColor NOTIFY inputsChanged)
    Q_PROPERTY(double bleed READ bleed WRITE setBleed NOTIFY inputsChanged)
    // The words with ink painted now.
    Q_PROPERTY(int inkedWords READ inkedWords NOTIFY inputsChanged)

public:
    // One word as painted: its painter inputs and its box's top left in the rows.
    struct Word
    {
        PrintedWordItem::Inputs inputs;
        QPointF at;
        int number = 0;
    };

    explicit PrintedAyahInk(QQuickItem* parent = nullptr);

    // The words of `layout` with ink, in the layout's order, coloured by `inks`, else
    // `markColour` for the marked numbers, else `colour`.
    static QList<Word> wordsOf(const PrintedAyahLayout& layout, const QColor& colour, const QVariantList& inks,
                               const QList<int>& marked = {}, const QColor& markColour = QColor());

    void paint(QPainter* painter) override;
    const QList<Word>& words() const { return m_words; }
    int repaintRequests() const { return m_repaints; }
    // The colour the word of this number is painted in (invalid: not painted).
    Q_INVOKABLE QColor inkOf(int number) const;

    PrintedAyahLayout* layout() const { return m_layout; }
    void setLayout(PrintedAyahLayout* layout);
    QColor color() const { return m_colour; }
    void setColor(const QColor& colour);
    QVariantList inks() const { return m_inks; }
    void setInks(const QVariantList& inks);
    QList<int> markedWords() const { return m_marked; }
    void setMarkedWords(const QList<int>& words);
    QVariantList markedWordsValue() const;
    void setMarkedWordsValue(const QVariantList& words);
    QColor markColor() const { return m_markColour; }
    void setMarkColor(const QColor& colour);
    double bleed() const { return m_bleed; }
    void setBleed(double bleed);
    int inkedWords() const { return int(m_words.size()); }

signals:
    void inputsChanged();

protected:
    void updatePolish() override;

private:
    // At the frame's polish in a window, else at once.
    void refresh();
    void refreshNow();

    QPointer<PrintedAyahLayout> m_layout;
    QMetaObject::Connection m_layoutChanges;
    QColor m_colour = Qt::black;
    QVariantList m_inks;
    QList<int> m_marked;
    QColor m_markColour;
    bool m_refreshAgain = false;
    double m_bleed = 0;
    QList<Word> m_words;
    QList<Word> m_shown; // painted last
    int m_repaints = 0;
    PrintedPaintGate m_gate{this};
};

} // namespace sq
