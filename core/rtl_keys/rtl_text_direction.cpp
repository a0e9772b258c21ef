/*
 * Scans a text up to its first letter and tests that letter against fixed block ranges; letters
 * after it carry no weight.
 */
#include "core/rtl_keys/rtl_text_direction.h"

#include <QtCore/QChar>

namespace sq {

bool isRightToLeftLetter(char32_t c)
{
    return (c >= 0x0590 && c <= 0x05FF) || (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F)
        || (c >= 0x08A0 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

bool isRightToLeftText(QStringView text, std::optional<Qt::LayoutDirection> own, Qt::LayoutDirection ambient)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // Joined before the letter test, since half a pair is no letter: U+10400 ahead of an
        // Arabic letter must decide for left to right.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        // Letters are the \p{L} categories.
        if (QChar::isLetter(c))
            return isRightToLeftLetter(c);
    }
    return own.value_or(ambient) == Qt::RightToLeft;
}

} // namespace sq
