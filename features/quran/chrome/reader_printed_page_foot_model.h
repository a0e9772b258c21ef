#pragma once

// The foot under a printed page as the print has it: the catchword at the left corner, the page
// number in the print's digits in the middle and the hizb label at the right corner, drawn
// from the print's labels at the page art's scale (its page is 3904 units wide). The model
// follows MushafPrintLabels.revision, so the foot fills in as labels and catchwords arrive;
// while any digit label is missing the page number is Western-digit text.

#include "core/print_labels/print_label.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

struct PrintedFootGeometry
{
    double height = 0;     // 24 × s
    double baseline = 0;   // 0.72 of the height
    double labelScale = 0; // foot width / 3904
    bool operator==(const PrintedFootGeometry&) const = default;
};
PrintedFootGeometry printedFootGeometry(double footWidth, double tabletScale);

// The decimal digits of a page number, left to right (hundreds first).
QList<int> pageDigitsLeftToRight(int page);

// What the foot of a page shows with the labels loaded so far.
struct PrintedFootContent
{
    std::optional<PrintLabel> catchword;
    std::optional<int> hizb;
    std::optional<PrintLabel> hizbLabel;
    // The page's digit labels, left to right; empty when any is missing.
    QList<PrintLabel> digits;
};
PrintedFootContent printedFootContent(int page);

class ReaderPrintedPageFootModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(double footWidth READ footWidth WRITE setFootWidth NOTIFY geometryChanged)
    Q_PROPERTY(double tabletScale READ tabletScale WRITE setTabletScale NOTIFY geometryChanged)
    Q_PROPERTY(double footHeight READ footHeight NOTIFY geometryChanged)
    Q_PROPERTY(double baseline READ baseline NOTIFY geometryChanged)
    Q_PROPERTY(double labelScale READ labelScale NOTIFY geometryChanged)
    Q_PROPERTY(sq::PrintLabel catchword READ catchword NOTIFY contentChanged)
    Q_PROPERTY(bool hasCatchword READ hasCatchword NOTIFY contentChanged)
    Q_PROPERTY(int hizbNumber READ hizbNumber NOTIFY contentChanged)
    Q_PROPERTY(sq::PrintLabel hizbLabel READ hizbLabel NOTIFY contentChanged)
    Q_PROPERTY(bool hasHizb READ hasHizb NOTIFY contentChanged)
    Q_PROPERTY(QVariantList digitLabels READ digitLabels NOTIFY contentChanged)
    // How many digit labels the foot draws (0 while any is missing): the view's digit items
    // follow this count, so a page with as many digits keeps them and only their labels change.
    Q_PROPERTY(int digitCount READ digitCount NOTIFY contentChanged)
    // An empty label, for a digit item read past a shorter row in the moment before it goes.
    Q_PROPERTY(sq::PrintLabel noLabel READ noLabel CONSTANT)
    Q_PROPERTY(bool digitsPrinted READ digitsPrinted NOTIFY contentChanged)
    // The typed page number: Western digits, whatever the numerals setting.
    Q_PROPERTY(QString pageText READ pageText NOTIFY pageChanged)
    // "صفحة " and "الحزب " with their numbers through formatNumerals.
    Q_PROPERTY(QString pageButtonName READ pageButtonName NOTIFY pageChanged)
    Q_PROPERTY(QString hizbButtonName READ hizbButtonName NOTIFY contentChanged)

public:
    explicit ReaderPrintedPageFootModel(QObject* parent = nullptr);

    int page() const { return m_page; }
    void setPage(int page);
    double footWidth() const { return m_footWidth; }
    void setFootWidth(double width);
    double tabletScale() const { return m_tabletScale; }
    void setTabletScale(double scale);

    PrintedFootGeometry geometry() const { return printedFootGeometry(m_footWidth, m_tabletScale); }
    double footHeight() const { return geometry().height; }
    double baseline() const { return geometry().baseline; }
    double labelScale() const { return geometry().labelScale; }
    PrintLabel catchword() const { return m_content.catchword.value_or(PrintLabel()); }
    bool hasCatchword() const { return m_content.catchword.has_value(); }
    int hizbNumber() const { return m_content.hizb.value_or(0); }
    PrintLabel hizbLabel() const { return m_content.hizbLabel.value_or(PrintLabel()); }
    bool hasHizb() const { return m_content.hizb && m_content.hizbLabel; }
    QVariantList digitLabels() const;
    int digitCount() const { return int(m_content.digits.size()); }
    PrintLabel noLabel() const { return {}; }
    bool digitsPrinted() const { return !m_content.digits.isEmpty(); }
    QString pageText() const { return QString::number(m_page); }
    QString pageButtonName() const;
    QString hizbButtonName() const;

signals:
    void pageChanged();
    void geometryChanged();
    void contentChanged();

private:
    void rebuild();

    int m_page = 0;
    double m_footWidth = 0;
    double m_tabletScale = 1;
    PrintedFootContent m_content;
};

} // namespace sq
