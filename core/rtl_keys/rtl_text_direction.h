#pragma once

#include <QtCore/QStringView>
#include <QtCore/qnamespace.h>

#include <optional>

namespace sq {

// Whether a text field's text runs right to left: decided by its first letter (a Hebrew or
// Arabic letter: right to left; any other letter: left to right). A text without letters
// (empty, digits, spaces, punctuation, marks) takes the field's own direction when it has
// one, else the ambient direction.
bool isRightToLeftText(QStringView text, std::optional<Qt::LayoutDirection> own, Qt::LayoutDirection ambient);

// The code point lies in the Hebrew or Arabic blocks (and their presentation forms).
bool isRightToLeftLetter(char32_t c);

} // namespace sq
