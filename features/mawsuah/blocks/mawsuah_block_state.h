#pragma once

#include "core/theme/mushaf_chrome.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

namespace sq {

// What MawsuahBlockView shows of one block (QML MawsuahBlockState): its kind, its spacing, the
// size and alignment of its runs, a heading's styled text (plain text of the runs, the book
// style at line height 1.6, its level's size, colour and weight, the highlight marked) with
// its divider, a list's items and markers. Keeps nothing between blocks.
class MawsuahBlockState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant block READ block WRITE setBlock NOTIFY changed)
    Q_PROPERTY(sq::MushafChrome chrome READ chrome WRITE setChrome NOTIFY changed)
    Q_PROPERTY(double fontSize READ fontSize WRITE setFontSize NOTIFY changed)
    Q_PROPERTY(bool justify READ justify WRITE setJustify NOTIFY changed)
    Q_PROPERTY(bool isFirst READ isFirst WRITE setFirst NOTIFY changed)
    Q_PROPERTY(QString highlight READ highlight WRITE setHighlight NOTIFY changed)
    Q_PROPERTY(bool easternNumerals READ easternNumerals WRITE setEasternNumerals NOTIFY changed)

    // "heading", "paragraph", "quote", "poetry", "crossReference", "list", "table", "" without a block.
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    Q_PROPERTY(int level READ level NOTIFY changed)
    Q_PROPERTY(QVariant runs READ runs NOTIFY changed)
    Q_PROPERTY(double runsSize READ runsSize NOTIFY changed)
    // "start", "justify" or "center".
    Q_PROPERTY(QString align READ align NOTIFY changed)
    Q_PROPERTY(double spaceAbove READ spaceAbove NOTIFY changed)
    Q_PROPERTY(double spaceBelow READ spaceBelow NOTIFY changed)
    Q_PROPERTY(bool divider READ divider NOTIFY changed)
    Q_PROPERTY(QString headingHtml READ headingHtml NOTIFY changed)
    Q_PROPERTY(QString headingText READ headingText NOTIFY changed)
    Q_PROPERTY(QVariantList items READ items NOTIFY changed)
    Q_PROPERTY(QStringList markers READ markers NOTIFY changed)

public:
    explicit MawsuahBlockState(QObject* parent = nullptr);

    QVariant block() const { return m_block; }
    void setBlock(const QVariant& block);
    MushafChrome chrome() const { return m_chrome; }
    void setChrome(const MushafChrome& chrome);
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size);
    bool justify() const { return m_justify; }
    void setJustify(bool on);
    bool isFirst() const { return m_first; }
    void setFirst(bool first);
    QString highlight() const { return m_highlight; }
    void setHighlight(const QString& highlight);
    bool easternNumerals() const { return m_eastern; }
    void setEasternNumerals(bool eastern);

    QString kind() const;
    int level() const;
    QVariant runs() const;
    double runsSize() const;
    QString align() const;
    double spaceAbove() const;
    double spaceBelow() const;
    bool divider() const;
    QString headingHtml() const;
    QString headingText() const;
    QVariantList items() const;
    QStringList markers() const;

signals:
    void changed();

private:
    QVariant m_block;
    MushafChrome m_chrome;
    double m_fontSize = 19;
    bool m_justify = true;
    bool m_first = false;
    QString m_highlight;
    bool m_eastern = false;
};

} // namespace sq
