/*
 * Prepares study text for leaving or entering a rich-text view: a selection becomes plain text for
 * the clipboard, and a plain body becomes HTML with a fixed direction and line height.
 */
#include "features/study/shared/study_clipboard.h"

#include "core/share/system_share.h"

namespace sq {

using namespace Qt::StringLiterals;

QString studySelectionPlainText(const QString& selected)
{
    QString text = selected;
    text.replace(QChar(0x2028), u'\n').replace(QChar(0x2029), u'\n');
    return text;
}

bool StudyClipboard::copySelection(const QString& selected) const
{
    // The emptiness check comes before setText, so an empty selection leaves the clipboard's
    // earlier content alone.
    const QString text = studySelectionPlainText(selected);
    if (text.isEmpty())
        return false;
    ClipboardPort::setText(text);
    return true;
}

QString StudyClipboard::bodyHtml(const QString& text, double size, double lineHeight, bool leftToRight)
{
    // Escaping comes before the line feeds become tags, or the tags would be escaped too. The
    // three values go in through one arg call, so a "%1" inside the text stays as it is. Size 15
    // with line height 1.5 is 22.5 and rounds to 23px.
    return u"<div dir=\"%1\" style=\"-qt-line-height-type:fixed; line-height:%2px;\">%3</div>"_s.arg(
        leftToRight ? u"ltr"_s : u"rtl"_s, QString::number(qRound(size * lineHeight)),
        text.toHtmlEscaped().replace(u'\n', u"<br/>"_s));
}

} // namespace sq
