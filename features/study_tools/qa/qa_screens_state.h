#pragma once

// The two question screens' states: the sets, and one set's questions with the reading place
// (the set's visit on opening, a question's when it is answered, and the topmost card's 400 ms
// after a scroll comes to rest) and the scroll to a question the screen was opened at. Each
// asks once its QML object is complete; answers reaching a state that is gone are dropped.

#include "core/async/clock.h"
#include "features/study/lists/study_list_views.h"
#include "features/study_tools/qa/qa_ports.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace sq {


class QaSetsState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // [{id, title, description, count, subtitle}] in the reader's order.
    Q_PROPERTY(QVariantList sets READ sets NOTIFY setsChanged)

public:
    explicit QaSetsState(QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override { start(); }
    void start();

    // Pushes the set's questions, without a question to show.
    Q_INVOKABLE bool openSet(const QVariantMap& set, QObject* context);

    QVariantList sets() const { return m_sets; }

    // A set as the screens hand it on.
    static QVariantMap setMap(const QaSet& set);

signals:
    void setsChanged();

private:
    QaPorts m_ports;
    bool m_started = false;
    QVariantList m_sets;
};

class QaListState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // {id, title, count}; a description is not needed.
    Q_PROPERTY(QVariantMap questionSet READ questionSet WRITE setQuestionSet NOTIFY questionSetChanged)
    // The question to open at; undefined or null for none.
    Q_PROPERTY(QVariant questionId READ questionId WRITE setQuestionId NOTIFY questionIdChanged)
    Q_PROPERTY(QQuickItem* list READ list WRITE setList NOTIFY listChanged)
    Q_PROPERTY(sq::StudyItemKeys* keys READ keys WRITE setKeys NOTIFY keysChanged)
    // The height over the list's top that its app bar covers.
    Q_PROPERTY(double topInset READ topInset WRITE setTopInset NOTIFY topInsetChanged)
    // The questions as QaItem maps, by id.
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY itemsChanged)

public:
    static constexpr int kSettleMs = 400;

    explicit QaListState(QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override { start(); }
    void start();

    // A question answered or revealed.
    Q_INVOKABLE void answered(const QVariantMap& item);
    // A scroll came to rest: the topmost card's visit once the list has stayed still 400 ms.
    Q_INVOKABLE void scrollEnded();

    QVariantMap questionSet() const { return m_set; }
    void setQuestionSet(const QVariantMap& set);
    QVariant questionId() const { return m_questionId; }
    void setQuestionId(const QVariant& id);
    QQuickItem* list() const { return m_list; }
    void setList(QQuickItem* list);
    StudyItemKeys* keys() const { return m_keys; }
    void setKeys(StudyItemKeys* keys);
    double topInset() const { return m_topInset; }
    void setTopInset(double inset);
    QVariantList items() const { return m_items; }
    bool loaded() const { return m_loaded; }

signals:
    void questionSetChanged();
    void questionIdChanged();
    void listChanged();
    void keysChanged();
    void topInsetChanged();
    void itemsChanged();

private:
    qint64 setId() const;
    void visitItem(const QVariantMap& item);
    void settle();

    QaPorts m_ports;
    bool m_started = false;
    QVariantMap m_set;
    QVariant m_questionId;
    QPointer<QQuickItem> m_list;
    QPointer<StudyItemKeys> m_keys;
    double m_topInset = 0;
    QVariantList m_items;
    bool m_loaded = false;
    TimerHandle m_settle;
};

} // namespace sq
