#pragma once

#include <QtCore/QString>

namespace sq {

// Turns a study or tafsir text as it arrives (escaped line breaks, simple HTML, character
// entities) into plain paragraphs: at most one blank line in a row, single spaces, no
// whitespace at either end or around line breaks. Pure and thread-safe.
QString cleanStudyText(const QString& text);

} // namespace sq
