/*
 * Keeps what a user has chosen and pointed at in a word report sheet, and derives the sheet's
 * size, texts and result from it. The index and the word number meet in rebuild(), which makes the
 * loupe's geometry and drops the pick, as a contour picked on one word means nothing on another.
 * choose() and point() change the choice and the pick, and the hint follows from both. The static
 * functions work from their arguments alone, so the opening size needs no instance.
 */
#include "features/quran/word_study/word_report_sheet_state.h"

#include "core/platform/haptics.h"
#include "features/support/app_support.h"
// Declares MushafWordIndexPtr as a QVariant type.
#include "features/quran/printed/views/printed_word_item.h"

#include <algorithm>

namespace sq {

WordReportSheetState::WordReportSheetState(QObject* parent)
    : QObject(parent)
{
}

double WordReportSheetState::sheetWidth(double screenWidth)
{
    return std::min(screenWidth - 40, 520.0);
}

double WordReportSheetState::sheetFraction(double loupeHeight, double screenHeight, double bottomInset)
{
    // Written as a negation so that NaN is caught along with zero and negative heights, before the
    // division.
    if (!(screenHeight > 0))
        return 0.94;
    // A loupe of 116 with an inset of 34 needs 674: on a screen of 800 that is 0.8425, on 1600 it
    // is raised to 0.5 and on 600 it is cut to 0.94.
    return std::clamp((loupeHeight + 524 + bottomInset) / screenHeight, 0.5, 0.94);
}

QVariantMap WordReportSheetState::openingOf(const QVariant& wordIndex, int word, double screenWidth,
                                            double screenHeight, double bottomInset)
{
    double loupe = 0;
    double size = 0.5;
    const MushafWordIndexPtr index = wordIndex.value<MushafWordIndexPtr>();
    // A null index or a word outside it keeps the defaults above, a loupe height of 0 and a size
    // of 0.5.
    if (index && word >= 0 && word < index->size()) {
        const WordLoupeGeometry geometry(index, word);
        loupe = geometry.heightFor(sheetWidth(screenWidth));
        size = sheetFraction(loupe, screenHeight, bottomInset);
    }
    return {{QStringLiteral("size"), size},
            {QStringLiteral("minSize"), std::min(0.5, size)},
            {QStringLiteral("maxSize"), size},
            {QStringLiteral("loupeHeight"), loupe}};
}

QString WordReportSheetState::headerTitle(double screenWidth)
{
    return screenWidth >= 480 ? QStringLiteral("ساعدنا في تصحيح تلوين هذه الكلمة")
                              : QStringLiteral("ساعدنا في تصحيح\nتلوين هذه الكلمة");
}

QString WordReportSheetState::hintTextFor(std::optional<WordReportChoice> choice, bool picked)
{
    if (!choice)
        return {};
    if (picked) {
        return *choice == WordReportChoice::wrongWord
                   ? QStringLiteral("حُدِّدت الكلمة المحاطة بالدائرة. المس غيرها لتغييرها")
                   : QStringLiteral("حُدِّد الجزء المحاط بالدائرة. المس غيره لتغييره");
    }
    switch (*choice) {
    case WordReportChoice::missing:
        return QStringLiteral("المس في الصورة الجزء الذي بقي بلا لون (اختياري)");
    case WordReportChoice::extra:
        return QStringLiteral("المس في الصورة الجزء الذي لُوِّن وليس منها (اختياري)");
    case WordReportChoice::wrongWord:
        return QStringLiteral("المس في الصورة الكلمة التي قصدتها (اختياري)");
    }
    // Reached only by a value outside the three cases.
    return {};
}

void WordReportSheetState::choose(int choice)
{
    // Takes wrongWord as the highest value; a choice added after it would be refused here.
    if (choice < 0 || choice > int(WordReportChoice::wrongWord))
        return;
    const auto next = WordReportChoice(choice);
    if (m_choice == next)
        return;
    Haptics::selectionClick();
    // Read before m_choice is overwritten. With no choice yet this is false, so a first choice of
    // wrongWord also clears a pick made earlier.
    const bool wasWrongWord = m_choice == WordReportChoice::wrongWord;
    m_choice = next;
    emit choiceChanged();
    if (wasWrongWord != (next == WordReportChoice::wrongWord))
        setPick(std::nullopt);
    // setPick() is silent when there was no pick to clear, yet the hint depends on the choice too,
    // so it is announced here in any case.
    emit hintChanged();
}

// Works before a choice is made as well: the pick is kept, but answer() stays null until choose()
// is called.
void WordReportSheetState::point(int contour)
{
    Haptics::selectionClick();
    if (contour < 0 || m_picked == contour)
        setPick(std::nullopt);
    else
        setPick(contour);
}

// The other methods change m_picked only through here, which keeps pickedChanged and hintChanged
// together.
void WordReportSheetState::setPick(std::optional<int> contour)
{
    if (m_picked == contour)
        return;
    m_picked = contour;
    emit pickedChanged();
    emit hintChanged();
}

std::optional<WordReportAnswer> WordReportSheetState::answerValue() const
{
    if (!m_choice)
        return std::nullopt;
    return WordReportAnswer{*m_choice, m_picked};
}

QVariant WordReportSheetState::answer() const
{
    const std::optional<WordReportAnswer> a = answerValue();
    // A variant holding nullptr reaches QML as null, while an empty QVariant would arrive as
    // undefined.
    if (!a)
        return QVariant::fromValue(nullptr);
    return QVariantMap{{QStringLiteral("choice"), int(a->choice)},
                       {QStringLiteral("contour"), a->contour ? QVariant(*a->contour) : QVariant::fromValue(nullptr)}};
}

QVariant WordReportSheetState::send() const
{
    if (!m_choice)
        return QVariant::fromValue(nullptr);
    Haptics::mediumImpact();
    return answer();
}

void WordReportSheetState::openSupport(QObject* context) const
{
    AppSupport::open(context);
}

void WordReportSheetState::selectionClick() const
{
    Haptics::selectionClick();
}

QVariant WordReportSheetState::wordIndexValue() const
{
    return m_index ? QVariant::fromValue(m_index) : QVariant();
}

void WordReportSheetState::setWordIndexValue(const QVariant& value)
{
    setWordIndex(value.value<MushafWordIndexPtr>());
}

void WordReportSheetState::setWordIndex(MushafWordIndexPtr index)
{
    if (index == m_index)
        return;
    m_index = std::move(index);
    rebuild();
}

void WordReportSheetState::setWord(int word)
{
    if (word == m_word)
        return;
    m_word = word;
    rebuild();
}

void WordReportSheetState::rebuild()
{
    // Dropped first, so a missing index or a word out of range leaves no geometry. The index and
    // the word can therefore be set in either order.
    m_geometry.reset();
    if (m_index && m_word >= 0 && m_word < m_index->size())
        m_geometry = std::make_shared<const WordLoupeGeometry>(m_index, m_word);
    setPick(std::nullopt);
    emit inputsChanged();
}

void WordReportSheetState::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    emit darkChanged();
}

QVariant WordReportSheetState::geometryValue() const
{
    return m_geometry ? QVariant::fromValue(m_geometry) : QVariant();
}

QColor WordReportSheetState::ringColour() const
{
    return m_dark ? QColor::fromRgba(0xFF7FB2F0) : QColor::fromRgba(0xFF2563B0);
}

} // namespace sq
