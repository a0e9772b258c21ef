#pragma once

// What a selectable study text puts on the clipboard: its selection as plain text. A rich
// text's selection separates its lines with U+2028 and its paragraphs with U+2029; the
// clipboard gets line feeds. In QML: the singleton StudyClipboard.

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace sq {

QString studySelectionPlainText(const QString& selected);

class StudyClipboard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // False (and nothing copied) for an empty selection.
    Q_INVOKABLE bool copySelection(const QString& selected) const;
    // A study body as one rich text: escaped, its line feeds kept, in the given direction,
    // with a fixed line height of `lineHeight` × `size`.
    Q_INVOKABLE static QString bodyHtml(const QString& text, double size, double lineHeight, bool leftToRight);
};

} // namespace sq
