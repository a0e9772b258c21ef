#pragma once

// The corpus screens of one root, one proper name and one grammar chapter: their loads, the
// visit each records, the root's form filter and the chapter's pages of places (one request at
// a time, more while a page held a full page). Answers reaching a state that is gone are
// dropped.

#include "data/study/corpus_records.h"
#include "features/study_tools/corpus/corpus_ports.h"

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace sq {

class CorpusRootState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString root READ root WRITE setRoot NOTIFY loaded)
    Q_PROPERTY(QString title READ title NOTIFY loaded)
    // Empty without the root's row.
    Q_PROPERTY(QString header READ header NOTIFY loaded)
    // [{form, label}] most frequent first.
    Q_PROPERTY(QVariantList forms READ forms NOTIFY loaded)
    Q_PROPERTY(QString selectedForm READ selectedForm NOTIFY entriesChanged)
    Q_PROPERTY(QVariantList entries READ entries NOTIFY entriesChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY loaded)

public:
    explicit CorpusRootState(QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override { start(); }
    void start();

    // Selects the form, or clears it when it is the selected one.
    Q_INVOKABLE void toggleForm(const QString& form);
    // The root as its save button keeps it; {} without a root.
    Q_INVOKABLE QVariantMap place() const;

    QString root() const { return m_root; }
    void setRoot(const QString& root);
    QString title() const;
    QString header() const;
    QVariantList forms() const;
    QString selectedForm() const { return m_form; }
    QVariantList entries() const { return m_entries; }
    bool ready() const { return m_ready; }

signals:
    void loaded();
    void entriesChanged();

private:
    void rebuild();

    CorpusPorts m_ports;
    bool m_started = false;
    bool m_ready = false;
    QString m_root;
    std::optional<CorpusRoot> m_row;
    QList<CorpusRootForm> m_forms;
    QList<CorpusPlace> m_places;
    QString m_form;
    QVariantList m_entries;
};

class CorpusNamePlacesState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // As the names screen hands it on: {id, name, description, occurrences, …}.
    Q_PROPERTY(QVariantMap name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString header READ header NOTIFY nameChanged)
    Q_PROPERTY(QVariantList entries READ entries NOTIFY entriesChanged)

public:
    explicit CorpusNamePlacesState(QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override { start(); }
    void start();

    // The name as its save button keeps it; {} without an id.
    Q_INVOKABLE QVariantMap place() const;

    QVariantMap name() const { return m_name; }
    void setName(const QVariantMap& name);
    QString header() const;
    QVariantList entries() const { return m_entries; }

signals:
    void nameChanged();
    void entriesChanged();

private:
    CorpusPorts m_ports;
    bool m_started = false;
    QVariantMap m_name;
    QVariantList m_entries;
};

class NahwChapterState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(int chapterId READ chapterId WRITE setChapterId NOTIFY chapterChanged)
    Q_PROPERTY(bool hasChapter READ hasChapter NOTIFY chapterChanged)
    Q_PROPERTY(QString title READ title NOTIFY chapterChanged)
    // The definition, the explanation and the count of places, joined by blank lines.
    Q_PROPERTY(QString description READ description NOTIFY chapterChanged)
    Q_PROPERTY(QVariantList entries READ entries NOTIFY entriesChanged)
    Q_PROPERTY(bool more READ more NOTIFY pagingChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY pagingChanged)

public:
    explicit NahwChapterState(QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override { start(); }
    void start();

    // The next page, unless one is loading or the last page read fewer rows than a page.
    Q_INVOKABLE void loadMore();
    // The chapter as its save button keeps it; {} until it has come.
    Q_INVOKABLE QVariantMap place() const;

    int chapterId() const { return m_id; }
    void setChapterId(int id);
    bool hasChapter() const { return m_chapter.has_value(); }
    QString title() const;
    QString description() const;
    QVariantList entries() const { return m_entries; }
    bool more() const { return m_more; }
    bool busy() const { return m_busy; }
    int placeCount() const { return int(m_places.size()); }

signals:
    void chapterChanged();
    void entriesChanged();
    void pagingChanged();

private:
    CorpusPorts m_ports;
    bool m_started = false;
    int m_id = -1;
    std::optional<NahwChapter> m_chapter;
    QList<CorpusPlace> m_places;
    QVariantList m_entries;
    int m_rowsRead = 0;
    bool m_more = true;
    bool m_busy = false;
};

} // namespace sq
