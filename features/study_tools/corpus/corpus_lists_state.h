#pragma once

// The three corpus list screens' states: the roots by initial letter (only the answer for the
// letter still selected is kept), the proper names and the grammar chapters. Each asks once
// its QML object is complete; answers reaching a state that is gone are dropped.

#include "data/study/corpus_records.h"
#include "features/study_tools/corpus/corpus_ports.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace sq {

class CorpusRootsState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QStringList letters READ letters NOTIFY lettersChanged)
    Q_PROPERTY(QString selected READ selected NOTIFY selectedChanged)
    // [{root, count}] ordered by root text.
    Q_PROPERTY(QVariantList roots READ roots NOTIFY rootsChanged)

public:
    explicit CorpusRootsState(QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override { start(); }

    void start();
    // Selects the letter at once; its roots replace the shown ones when they come, unless
    // another letter was picked meanwhile. Asks again for a letter already selected.
    Q_INVOKABLE void pick(const QString& letter);
    // Pushes the root's screen.
    Q_INVOKABLE bool openRoot(const QString& root, QObject* context);

    QStringList letters() const { return m_letters; }
    QString selected() const { return m_selected; }
    QVariantList roots() const { return m_roots; }

signals:
    void lettersChanged();
    void selectedChanged();
    void rootsChanged();

private:
    CorpusPorts m_ports;
    bool m_started = false;
    QStringList m_letters;
    QString m_selected;
    QVariantList m_roots;
};

class CorpusNamesState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // [{id, name, description, occurrences, ayahs, subtitle, oneWord}]
    Q_PROPERTY(QVariantList names READ names NOTIFY namesChanged)

public:
    explicit CorpusNamesState(QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override { start(); }
    void start();

    Q_INVOKABLE bool openName(const QVariantMap& name, QObject* context);

    QVariantList names() const { return m_names; }

    // A name as the screens hand it on.
    static QVariantMap nameMap(const CorpusName& name);

signals:
    void namesChanged();

private:
    CorpusPorts m_ports;
    bool m_started = false;
    QVariantList m_names;
};

class NahwChaptersState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // [{id, title, definition, count}]
    Q_PROPERTY(QVariantList chapters READ chapters NOTIFY chaptersChanged)

public:
    explicit NahwChaptersState(QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override { start(); }
    void start();

    Q_INVOKABLE bool openChapter(int id, QObject* context);

    QVariantList chapters() const { return m_chapters; }

signals:
    void chaptersChanged();

private:
    CorpusPorts m_ports;
    bool m_started = false;
    QVariantList m_chapters;
};

} // namespace sq
