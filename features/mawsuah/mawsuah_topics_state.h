#pragma once

// The state of a section's topics screen: the section (by its place in the collection's
// index, which the sections screen has loaded), its header lines and one tile per topic in
// order. A section that is not there shows the header with no topics. In QML:
// MawsuahTopicsState { collection: …; sectionIndex: 3 }.

#include "features/mawsuah/data/mawsuah_index.h"
#include "features/mawsuah/mawsuah_topic_rows.h"

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtGui/QColor>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace sq {

class MawsuahTopicsState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString collection READ collection WRITE setCollection NOTIFY collectionChanged)
    Q_PROPERTY(int sectionIndex READ sectionIndex WRITE setSectionIndex NOTIFY collectionChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY collectionChanged)
    Q_PROPERTY(int icon READ icon NOTIFY collectionChanged)
    // [{topicId, idText, title, sectionTitle, subtitle, matchStart, matchEnd}]
    Q_PROPERTY(QVariantList topics READ topics NOTIFY changed)

public:
    explicit MawsuahTopicsState(QObject* parent = nullptr);
    ~MawsuahTopicsState() override;

    QString collection() const { return m_dir; }
    void setCollection(const QString& dir);
    int sectionIndex() const { return m_sectionIndex; }
    void setSectionIndex(int index);

    bool ready() const { return m_ready; }
    QString title() const;
    QString subtitle() const;
    QColor accent() const;
    int icon() const;
    QVariantList topics() const;

    // Pushes the article of the topic tile at `index`; false when there is none.
    Q_INVOKABLE bool openTopic(int index, QObject* context);

    void load();
    void classBegin() override {}
    void componentComplete() override { load(); }

signals:
    void collectionChanged();
    void changed();

private:
    const MawsuahCollection& shownCollection() const;

    QString m_dir;
    const MawsuahCollection* m_collection = nullptr;
    int m_sectionIndex = -1;
    bool m_asked = false;
    bool m_ready = false;
    std::shared_ptr<const MawsuahSection> m_section;
};

} // namespace sq
