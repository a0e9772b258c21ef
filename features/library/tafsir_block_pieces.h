#pragma once

// The pieces a tafsir block's text is drawn in: the whole text, or, when a focus range is
// drawn, the text before it, the focus (on its tinted box) and the text after it, each
// trimmed. A focus is drawn when it lies in the text and leaves some non-blank text out.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace sq {

struct TafsirBlockSplit
{
    bool drawn = false;
    QString whole; // the text trimmed, when no focus is drawn
    QString before;
    QString focus;
    QString after;

    friend bool operator==(const TafsirBlockSplit&, const TafsirBlockSplit&) = default;
};

TafsirBlockSplit splitTafsirBlock(const QString& text, int focusStart, int focusEnd);

class TafsirBlockPieces : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY inputsChanged)
    // -1: no focus.
    Q_PROPERTY(int focusStart READ focusStart WRITE setFocusStart NOTIFY inputsChanged)
    Q_PROPERTY(int focusEnd READ focusEnd WRITE setFocusEnd NOTIFY inputsChanged)
    Q_PROPERTY(bool drawn READ drawn NOTIFY inputsChanged)
    Q_PROPERTY(QString whole READ whole NOTIFY inputsChanged)
    Q_PROPERTY(QString before READ before NOTIFY inputsChanged)
    Q_PROPERTY(QString focus READ focus NOTIFY inputsChanged)
    Q_PROPERTY(QString after READ after NOTIFY inputsChanged)

public:
    using QObject::QObject;

    QString text() const { return m_text; }
    void setText(const QString& text);
    int focusStart() const { return m_start; }
    void setFocusStart(int start);
    int focusEnd() const { return m_end; }
    void setFocusEnd(int end);

    bool drawn() const { return m_split.drawn; }
    QString whole() const { return m_split.whole; }
    QString before() const { return m_split.before; }
    QString focus() const { return m_split.focus; }
    QString after() const { return m_split.after; }

    // Where a scroll view shows the focus box: its top at the viewport's top less the inset
    // and 12, within the view's offsets.
    Q_INVOKABLE static double revealOffset(double boxTop, double topInset, double minOffset, double maxOffset);
    // The platform asks for fewer animations: the reveal jumps.
    Q_INVOKABLE static bool reducedMotion();

signals:
    void inputsChanged();

private:
    void split();

    QString m_text;
    int m_start = -1;
    int m_end = -1;
    TafsirBlockSplit m_split;
};

} // namespace sq
