#pragma once

// The word strip's model: where each of the ayah's words on this page sits in the one-line
// strip, which are selected, the strip's colours, its ellipses, and the page's printed
// baselines loaded once when unknown (the words then move from their ink line centres onto
// their printed baselines). The view (MushafAyahLine.qml) binds to it.

#include "data/mushaf_words/mushaf_word_index.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtGui/QColor>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace sq {

class MushafAyahLineModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QVariant wordIndex READ wordIndexValue WRITE setWordIndexValue NOTIFY wordIndexChanged)
    Q_PROPERTY(QList<int> words READ words WRITE setWords NOTIFY configChanged)
    Q_PROPERTY(QList<int> selected READ selected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(int wordCount READ wordCount WRITE setWordCount NOTIFY configChanged)
    Q_PROPERTY(double stretch READ stretch WRITE setStretch NOTIFY configChanged)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY configChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY configChanged)

    Q_PROPERTY(QVariantList items READ items NOTIFY layoutChanged)
    Q_PROPERTY(double lineWidth READ lineWidth NOTIFY layoutChanged)
    Q_PROPERTY(double horizontalScale READ horizontalScale NOTIFY layoutChanged)
    Q_PROPERTY(double verticalScale READ verticalScale CONSTANT)
    Q_PROPERTY(double baselineAt READ baselineAt NOTIFY layoutChanged)
    Q_PROPERTY(bool continuesBefore READ continuesBefore NOTIFY layoutChanged)
    Q_PROPERTY(bool continuesAfter READ continuesAfter NOTIFY layoutChanged)
    // The first selected word's place in the line, from its left edge; -1 when not in the strip.
    Q_PROPERTY(double selectedStart READ selectedStart NOTIFY layoutChanged)
    Q_PROPERTY(double selectedWidth READ selectedWidth NOTIFY layoutChanged)
    Q_PROPERTY(QColor textColor READ textColor NOTIFY configChanged)
    Q_PROPERTY(QColor stripColor READ stripColor NOTIFY configChanged)
    Q_PROPERTY(QColor selectedColor READ selectedColor NOTIFY configChanged)
    Q_PROPERTY(bool reducedMotion READ reducedMotion CONSTANT)

public:
    struct Word
    {
        int position = -1; // in the page's words
        int number = 0;    // in its ayah
        double x = 0;      // from the line's left edge
        double width = 0;
        double base = 0;
        bool selected = false;
    };

    explicit MushafAyahLineModel(QObject* parent = nullptr);

    void classBegin() override { m_complete = false; }
    void componentComplete() override;

    QVariant wordIndexValue() const;
    void setWordIndexValue(const QVariant& value);
    void setWordIndex(MushafWordIndexPtr index);
    QList<int> words() const { return m_words; }
    void setWords(const QList<int>& words);
    QList<int> selected() const { return m_selected; }
    void setSelected(const QList<int>& selected);
    int wordCount() const { return m_wordCount; }
    void setWordCount(int count);
    double stretch() const { return m_stretch; }
    void setStretch(double stretch);
    QColor accent() const { return m_accent; }
    void setAccent(const QColor& accent);
    bool dark() const { return m_dark; }
    void setDark(bool dark);

    const QList<Word>& placed() const { return m_placed; }
    QVariantList items() const;
    double lineWidth() const { return m_lineWidth; }
    double horizontalScale() const;
    double verticalScale() const;
    double baselineAt() const { return m_baselineAt; }
    bool continuesBefore() const { return m_before; }
    bool continuesAfter() const { return m_after; }
    double selectedStart() const { return m_selectedStart; }
    double selectedWidth() const { return m_selectedWidth; }
    QColor textColor() const;
    QColor stripColor() const;
    QColor selectedColor() const;
    bool reducedMotion() const;


signals:
    void wordIndexChanged();
    void configChanged();
    void selectedChanged();
    // The selected positions changed (as the numbers joined with ","): scroll them into view.
    void selectionMoved();
    void layoutChanged();

private:
    void measure();
    void build();

    bool m_complete = true;
    MushafWordIndexPtr m_index;
    QList<int> m_words;
    QList<int> m_selected;
    int m_wordCount = 0;
    double m_stretch = 1;
    QColor m_accent;
    bool m_dark = false;

    QList<Word> m_placed;
    double m_lineWidth = 0;
    double m_baselineAt = 0;
    bool m_before = false;
    bool m_after = false;
    double m_selectedStart = -1;
    double m_selectedWidth = 0;
};

} // namespace sq
