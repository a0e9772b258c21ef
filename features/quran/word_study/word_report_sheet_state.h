#pragma once

// The word report sheet's rules: the sheet's opening size, the header's line break, what the
// user noticed (a choice) and the piece of ink they pointed at (a pick), the hint for each
// state and the answer the sheet closes with. The view binds; nothing is sent from here.

#include "features/quran/word_study/word_loupe_geometry.h"
#include "features/quran/word_study/word_report_choice.h"

#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

namespace sq {

class WordReportSheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // A MushafWordIndexPtr, or nothing; with `word` it makes the loupe's geometry.
    Q_PROPERTY(QVariant wordIndex READ wordIndexValue WRITE setWordIndexValue NOTIFY inputsChanged)
    Q_PROPERTY(int word READ word WRITE setWord NOTIFY inputsChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    // A WordLoupeGeometryPtr, or nothing when the word is not on the index's page.
    Q_PROPERTY(QVariant geometry READ geometryValue NOTIFY inputsChanged)
    // A WordReportChoice's position, or -1 before a choice.
    Q_PROPERTY(int choice READ choice NOTIFY choiceChanged)
    // A contour index, or -1.
    Q_PROPERTY(int picked READ picked NOTIFY pickedChanged)
    Q_PROPERTY(bool chosen READ chosen NOTIFY choiceChanged)
    Q_PROPERTY(QColor ringColour READ ringColour NOTIFY darkChanged)
    Q_PROPERTY(QString hintText READ hintText NOTIFY hintChanged)
    Q_PROPERTY(int hintGlyph READ hintGlyph NOTIFY hintChanged)
    // The picked states' glyph is solid and takes the ring colour; the others are regular.
    Q_PROPERTY(bool hintPicked READ hintPicked NOTIFY hintChanged)

public:
    explicit WordReportSheetState(QObject* parent = nullptr);

    // min(W − 40, 520).
    static double sheetWidth(double screenWidth);
    // (loupe height + 524 + bottom inset) ÷ screen height, within 0.5..0.94.
    static double sheetFraction(double loupeHeight, double screenHeight, double bottomInset);
    // {size, minSize, maxSize, loupeHeight} of the sheet over a word; size 0.5 without a geometry.
    Q_INVOKABLE static QVariantMap openingOf(const QVariant& wordIndex, int word, double screenWidth,
                                             double screenHeight, double bottomInset);
    // On one line from 480 wide, else broken after "تصحيح".
    Q_INVOKABLE static QString headerTitle(double screenWidth);
    static QString hintTextFor(std::optional<WordReportChoice> choice, bool picked);

    // Nothing when it is the current choice; a move to or from the wrong-word choice clears the pick.
    Q_INVOKABLE void choose(int choice);
    // A tap on the loupe: the same contour again unpicks it, -1 (nothing under the tap) clears.
    Q_INVOKABLE void point(int contour);
    // {choice, contour (or null)} once a choice is made, else null.
    Q_INVOKABLE QVariant answer() const;
    // The medium-impact haptic and the answer; null (and no haptic) without a choice.
    Q_INVOKABLE QVariant send() const;
    // Opens the support chat over the shell; the sheet (the context) must still be shown.
    Q_INVOKABLE void openSupport(QObject* context) const;
    Q_INVOKABLE void selectionClick() const;

    std::optional<WordReportAnswer> answerValue() const;
    std::optional<WordReportChoice> currentChoice() const { return m_choice; }
    std::optional<int> currentPick() const { return m_picked; }
    const WordLoupeGeometryPtr& loupeGeometry() const { return m_geometry; }

    QVariant wordIndexValue() const;
    void setWordIndexValue(const QVariant& value);
    void setWordIndex(MushafWordIndexPtr index);
    int word() const { return m_word; }
    void setWord(int word);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    QVariant geometryValue() const;
    int choice() const { return m_choice ? int(*m_choice) : -1; }
    int picked() const { return m_picked.value_or(-1); }
    bool chosen() const { return m_choice.has_value(); }
    QColor ringColour() const;
    QString hintText() const { return hintTextFor(m_choice, m_picked.has_value()); }
    int hintGlyph() const { return m_picked ? 0xF192 : 0xF25A; }
    bool hintPicked() const { return m_picked.has_value(); }

signals:
    void inputsChanged();
    void darkChanged();
    void choiceChanged();
    void pickedChanged();
    void hintChanged();

private:
    void rebuild();
    void setPick(std::optional<int> contour);

    MushafWordIndexPtr m_index;
    int m_word = -1;
    bool m_dark = false;
    WordLoupeGeometryPtr m_geometry;
    std::optional<WordReportChoice> m_choice;
    std::optional<int> m_picked;
};

} // namespace sq
