#pragma once

// The state of the encyclopedia's sections screen: the collection (by its folder), its index
// asked for once when the screen is made, the header's lines, and either the section cards or,
// while the query searches, every topic whose title holds it. Without an index the screen
// shows the collection's unavailable text, and typing changes nothing. In QML:
// MawsuahSectionsState { collection: "assets/data/library/mawsuah" }.

#include "features/mawsuah/data/mawsuah_index.h"
#include "features/mawsuah/mawsuah_topic_rows.h"

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtGui/QColor>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace sq {

class MawsuahSectionsState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // A catalogue folder; empty: the encyclopedia. Read when the state is complete.
    Q_PROPERTY(QString collection READ collection WRITE setCollection NOTIFY collectionChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // "loading", "unavailable", "sections", "results" or "none" (a search that found nothing).
    Q_PROPERTY(QString bodyKind READ bodyKind NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY collectionChanged)
    Q_PROPERTY(int icon READ icon NOTIFY collectionChanged)
    Q_PROPERTY(QString searchHint READ searchHint NOTIFY collectionChanged)
    Q_PROPERTY(QString unavailableText READ unavailableText NOTIFY collectionChanged)
    // [{sectionId, idText, title, countText}]
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
    // [{topicId, idText, title, sectionTitle, subtitle, matchStart, matchEnd}]
    Q_PROPERTY(QVariantList results READ results NOTIFY resultsChanged)
    Q_PROPERTY(QString resultCountText READ resultCountText NOTIFY resultsChanged)
    Q_PROPERTY(QString noResultsText READ noResultsText CONSTANT)

public:
    explicit MawsuahSectionsState(QObject* parent = nullptr);
    ~MawsuahSectionsState() override;

    QString collection() const { return m_dir; }
    void setCollection(const QString& dir);
    QString query() const { return m_query; }
    void setQuery(const QString& query);

    QString bodyKind() const;
    QString title() const;
    QString subtitle() const;
    QColor accent() const;
    int icon() const;
    QString searchHint() const;
    QString unavailableText() const;
    QVariantList sections() const;
    QVariantList results() const;
    QString resultCountText() const;
    QString noResultsText() const;

    // Pushes the topics screen of the section card at `index`, or the article of the result
    // at `index`; false when there is none.
    Q_INVOKABLE bool openSection(int index, QObject* context);
    Q_INVOKABLE bool openResult(int index, QObject* context);

    // Asks for the index now when it was not asked for yet (QML asks at completion).
    void load();

    void classBegin() override {}
    void componentComplete() override { load(); }

signals:
    void collectionChanged();
    void queryChanged();
    void changed();
    void resultsChanged();

private:
    const MawsuahCollection& shownCollection() const;
    void rebuildResults();

    QString m_dir;
    const MawsuahCollection* m_collection = nullptr;
    QString m_query;
    bool m_asked = false;
    bool m_loading = true;
    std::shared_ptr<const MawsuahIndex> m_index;
    QList<MawsuahTopicRow> m_results;
};

} // namespace sq
