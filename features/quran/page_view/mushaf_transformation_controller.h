#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QSizeF>
#include <QtGui/QMatrix4x4>
#include <QtQml/qqmlregistration.h>

namespace sq {

// The largest scale of the matrix along the page's two axes: the zoom of a page transformation.
double mushafMaxAxisScale(const QMatrix4x4& matrix);
// The matrix's translation in x and y.
QPointF mushafTranslation(const QMatrix4x4& matrix);
// All sixteen entries within `tolerance` of each other.
bool mushafMatricesNear(const QMatrix4x4& a, const QMatrix4x4& b, double tolerance = 0.001);

// The observable transformation of zoomed pages: one 4 × 4 matrix whose largest axis scale
// is the zoom. The viewer that drives it records its viewport here, so that commands which
// know only the controller (zoom in, zoom out) can zoom about its centre.
class MushafTransformationController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QMatrix4x4 value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(double zoom READ zoom NOTIFY valueChanged)
    Q_PROPERTY(QSizeF viewport READ viewport NOTIFY viewportChanged)

public:
    explicit MushafTransformationController(QObject* parent = nullptr);

    const QMatrix4x4& value() const { return m_value; }
    // An equal matrix changes nothing and notifies nobody.
    void setValue(const QMatrix4x4& value);
    double zoom() const { return mushafMaxAxisScale(m_value); }
    Q_INVOKABLE void reset() { setValue(QMatrix4x4()); }

    // The viewport size last laid out by the viewer that drives this controller; empty
    // until one has.
    QSizeF viewport() const { return m_viewport; }
    void noteViewport(QSizeF size);

signals:
    void valueChanged();
    void viewportChanged();

private:
    QMatrix4x4 m_value;
    QSizeF m_viewport;
};

} // namespace sq
