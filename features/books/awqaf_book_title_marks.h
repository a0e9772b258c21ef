#pragma once

// A chapter's or topic's title in the endowment book reader while a search is active: the
// occurrences of the folded query marked on the accent at 30 % (the blocks' own marks), as
// rich text in the title's size, weight, colour, alignment and line height. `marked` says
// whether the title holds the query at all; the view shows its plain text otherwise.
// In QML: AwqafBookTitleMarks { text; highlight; fontSize; weight; color; accent; align }.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

namespace sq {

class AwqafBookTitleMarks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text MEMBER m_text NOTIFY changed)
    Q_PROPERTY(QString highlight MEMBER m_highlight NOTIFY changed)
    Q_PROPERTY(double fontSize MEMBER m_fontSize NOTIFY changed)
    Q_PROPERTY(int weight MEMBER m_weight NOTIFY changed)
    // The line height as a factor of the size.
    Q_PROPERTY(double lineHeight MEMBER m_lineHeight NOTIFY changed)
    Q_PROPERTY(QColor color MEMBER m_color NOTIFY changed)
    Q_PROPERTY(QColor accent MEMBER m_accent NOTIFY changed)
    // "start" or "center".
    Q_PROPERTY(QString align MEMBER m_align NOTIFY changed)
    Q_PROPERTY(bool marked READ marked NOTIFY changed)
    Q_PROPERTY(QString html READ html NOTIFY changed)

public:
    explicit AwqafBookTitleMarks(QObject* parent = nullptr);

    bool marked() const;
    QString html() const;

signals:
    void changed();

private:
    QString m_text;
    QString m_highlight;
    double m_fontSize = 19;
    int m_weight = 800;
    double m_lineHeight = 1.6;
    QColor m_color = Qt::black;
    QColor m_accent = Qt::black;
    QString m_align = QStringLiteral("start");
};

} // namespace sq
