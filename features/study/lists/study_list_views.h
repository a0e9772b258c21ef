#pragma once

// The study readers' list helpers over Qt Quick lists: the keys of the items a lazily built
// list has made (StudyItemKeys), the keyed item at the top of the list (the place a reader
// records) and the scroll that brings a keyed item into view (the place a reopened reader
// shows). A ListView destroys and remakes its delegates; a key stays with its item id and
// points at the delegate built last for it.

#include "features/study/lists/study_list_rules.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <optional>

namespace sq {

class StudyItemKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit StudyItemKeys(QObject* parent = nullptr);

    // A delegate built for item `id`: the id's key is made on its first use and kept; from
    // now on it points at this view.
    Q_INVOKABLE void attach(const QVariant& id, QQuickItem* view);
    // The view the id's key points at, when it is still there.
    Q_INVOKABLE QQuickItem* viewOf(const QVariant& id) const;

    int count() const { return int(m_keys.size()); }
    // The ids in the order their keys were made, with their views (null once gone).
    struct Key
    {
        QVariant id;
        QPointer<QQuickItem> view;
    };
    const QList<Key>& keys() const { return m_keys; }

signals:
    void countChanged();

private:
    QList<Key> m_keys;
};

// The id of the keyed view at the top of `viewport`: the first, by top, whose bottom lies
// more than 12 below the viewport's top plus `inset`; views gone or not in a window are
// skipped. None when nothing qualifies or the viewport is not in a window.
std::optional<QVariant> topmostStudyItem(QQuickItem* viewport, const StudyItemKeys& keys, double inset = 0);

// Brings the view of `id` into sight in `list` (a ListView or Flickable): after each frame,
// at most 12 times, the view when built gets its top 4 % down the list, and that ends it;
// else the list jumps to max × index / count to build the item's neighbourhood, unless it
// has no extent or count < 1, which ends it. Answers the frames waited.
QFuture<int> scrollToStudyItem(QQuickItem* list, int count, int index, StudyItemKeys* keys, const QVariant& id);

// The same for QML.
class StudyLists : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The id, or undefined when none.
    Q_INVOKABLE QVariant topmostItem(QQuickItem* viewport, sq::StudyItemKeys* keys, double inset = 0) const;
    Q_INVOKABLE void scrollToItem(QQuickItem* list, int count, int index, sq::StudyItemKeys* keys,
                                  const QVariant& id) const;
};

} // namespace sq
