#pragma once

// The chat's own line icons, drawn with the painter so the screen needs no icon font of the
// application's: the button glyphs it falls back to when no chrome is given (information,
// plus, photos, camera, paper clip, upward arrow, microphone, stop, cross), the file kinds
// (picture, film, music note, microphone, document), the waiting clock and the intro's
// conversation. In QML: SupportIcon { name: "clock" }.

#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace sq {

class SupportIconItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SupportIcon)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // A SupportGlyph: sets the name to the glyph's own icon (-1 leaves the name alone).
    Q_PROPERTY(int glyph READ glyph WRITE setGlyph NOTIFY nameChanged)

public:
    explicit SupportIconItem(QQuickItem* parent = nullptr);

    // The names drawn; any other draws nothing.
    static QStringList names();

    QString name() const { return m_name; }
    void setName(const QString& name);
    int glyph() const { return m_glyph; }
    void setGlyph(int glyph);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void nameChanged();
    void colorChanged();

private:
    QString m_name;
    int m_glyph = -1;
    QColor m_color = Qt::black;
};

} // namespace sq
