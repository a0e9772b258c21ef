#pragma once

// The rules behind the rasm views: how a rule text is laid out around its cited words, where a
// cited word's ink comes from (a place in the mushaf, a stored cut, or typed), the entries by
// word, the role badge and the rule's page reference. The views bind; this decides.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

class RasmBookInk;
struct RasmEntry;

// One item of a laid-out rule text: a cited word ({quran: true, text}) or a plain word with the
// punctuation glued after it ({quran: false, text, trail}); `trail` may hold a punctuation part
// of its own when it is glued to a cited word.
QVariantList rasmBookTextItems(const QString& text);
// The entry as the views read it: {position, ruleId, title, statement, page, pdfPage, role,
// text, sentence, examples, exceptions}.
QVariantMap rasmEntryMap(const RasmEntry& entry);
// Entries in ascending word order, each word's entries in their given order.
QList<QList<RasmEntry>> rasmEntriesByWord(const QList<RasmEntry>& entries);
// "إنباء الغمر، ص " and the page in app numerals; over the sample, its own name.
QString rasmPageRef(int page);
QString rasmPageRef(int page, bool easternDigits);
// "مثال" for an example, "مستثنى" for an exception, else the label.
QString rasmBadgeText(const QString& roleName, const QString& label);
// The ink store the views read: the registry's, else the process's.
RasmBookInk& rasmViewInk();

// In QML: the singleton RasmInkRules.
class RasmInkRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QVariantList bookTextItems(const QString& text) { return rasmBookTextItems(text); }
    // 0.28 × the font size between items (of 15 when none is given).
    Q_INVOKABLE static double bookTextGap(double fontSize) { return 0.28 * (fontSize > 0 ? fontSize : 15); }
    // Groups of the tray's entry maps: [{word, text, entries: [map…]}], ascending.
    Q_INVOKABLE static QVariantList byWord(const QVariant& entries);
    Q_INVOKABLE static QString pageRef(int page) { return rasmPageRef(page); }
    Q_INVOKABLE static QString badgeText(const QString& roleName, const QString& label)
    {
        return rasmBadgeText(roleName, label);
    }
    // The list's closing line: the book by its full title, author and publisher.
    Q_INVOKABLE static QString sourceLine();
    // The places of a cited word ([{surah, ayah, word, dropWaw}]), or null when it has none (or
    // the finder or the data is not there yet). `here` is {surah, ayah, text, word} or null.
    Q_INVOKABLE static QVariant placeNow(const QString& word, const QString& ruleId, const QVariant& here);
    // The cited words' parts as the row of printed words labels them.
    Q_INVOKABLE static QStringList wordParts(const QString& word);
};

// The loaded state of one rule text: ready at once when the finder, the rasm data and the cut
// table are all there, else once all three loads have finished (and never after the view went).
class RasmBookTextState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    explicit RasmBookTextState(QObject* parent = nullptr);
    bool ready() const { return m_ready; }

signals:
    void readyChanged();

private:
    bool m_ready = false;
};

} // namespace sq
