#pragma once

#include "core/guide/guide_targets.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace sq {

// The attached registration of an item as a tour target: `GuideTarget.key: "reader.menu"`
// keeps one source under the key, whose rectangle is the item's window rectangle (none while
// it is hidden or not laid out). A new key moves the registration; destruction removes it.
class GuideTargetAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString key READ key WRITE setKey NOTIFY keyChanged)

public:
    explicit GuideTargetAttached(QObject* parent);
    ~GuideTargetAttached() override;
    QString key() const { return m_key; }
    void setKey(const QString& key);

signals:
    void keyChanged();

private:
    QPointer<QQuickItem> m_item;
    QString m_key;
    GuideRemover m_remove;
};

class GuideTarget : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("GuideTarget is an attached property")
    QML_ATTACHED(sq::GuideTargetAttached)

public:
    static GuideTargetAttached* qmlAttachedProperties(QObject* object) { return new GuideTargetAttached(object); }
};

} // namespace sq
