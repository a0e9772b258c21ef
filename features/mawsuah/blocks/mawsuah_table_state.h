#pragma once

#include "features/mawsuah/blocks/mawsuah_table_layout.h"

#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

// The table of a table block (QML MawsuahTableState under MawsuahTableView): its rows padded to
// the column count (a missing cell is an undefined value), the minimum widths measured once per
// block and size, and the column widths at the width given.
class MawsuahTableState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QVariant block READ block WRITE setBlock NOTIFY measured)
    Q_PROPERTY(double fontSize READ fontSize WRITE setFontSize NOTIFY measured)
    Q_PROPERTY(double lineHeight READ lineHeight WRITE setLineHeight NOTIFY measured)
    Q_PROPERTY(bool hafsScript READ hafsScript WRITE setHafsScript NOTIFY measured)
    Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY widthsChanged)

    Q_PROPERTY(int columnCount READ columnCount NOTIFY measured)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY measured)
    Q_PROPERTY(QList<double> columnWidths READ columnWidths NOTIFY widthsChanged)
    Q_PROPERTY(double tableWidth READ tableWidth NOTIFY widthsChanged)
    Q_PROPERTY(bool scrolls READ scrolls NOTIFY widthsChanged)
    Q_PROPERTY(int measureCount READ measureCount NOTIFY measured)

public:
    explicit MawsuahTableState(QObject* parent = nullptr);

    QVariant block() const { return m_block; }
    void setBlock(const QVariant& block);
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size);
    double lineHeight() const { return m_lineHeight; }
    void setLineHeight(double height);
    bool hafsScript() const { return m_hafs; }
    void setHafsScript(bool hafs);
    double availableWidth() const { return m_available; }
    void setAvailableWidth(double width);

    int columnCount() const;
    QVariantList rows() const { return m_rows; }
    QList<double> columnWidths() const { return m_widths.columns; }
    double tableWidth() const;
    bool scrolls() const { return m_widths.scrolls; }
    int measureCount() const { return m_measures; }

    // The measure the layout uses; the real one unless a test sets another.
    void setMeasure(MawsuahTableLayout::MeasureWord measure);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void measured();
    void widthsChanged();

private:
    void remeasure();
    void relayout();

    QVariant m_block;
    double m_fontSize = 19;
    double m_lineHeight = 2;
    bool m_hafs = false;
    double m_available = 0;
    bool m_complete = false;
    MawsuahTableLayout::MeasureWord m_measure;
    std::optional<MawsuahTableLayout> m_layout;
    QVariantList m_rows;
    MawsuahTableLayout::Widths m_widths;
    int m_measures = 0;
};

} // namespace sq
