#pragma once

// The bridge that opens a saved proper name by its id: the corpus's names are asked once the
// view is made, and the first with the id is handed to the name's screen, or it is not found.

#include "features/study_tools/corpus/corpus_ports.h"

#include <QtCore/QObject>
#include <QtCore/QVariantMap>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace sq {

class CorpusNameByIdState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(int nameId READ nameId WRITE setNameId NOTIFY nameIdChanged)
    // "loading", "found" or "missing".
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    // The name as its screen takes it (CorpusNamesState::nameMap), once found.
    Q_PROPERTY(QVariantMap name READ name NOTIFY statusChanged)

public:
    explicit CorpusNameByIdState(QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override { start(); }
    void start();

    int nameId() const { return m_nameId; }
    void setNameId(int id);
    QString status() const { return m_status; }
    QVariantMap name() const { return m_name; }

signals:
    void nameIdChanged();
    void statusChanged();

private:
    CorpusPorts m_ports;
    bool m_started = false;
    int m_nameId = 0;
    QString m_status = QStringLiteral("loading");
    QVariantMap m_name;
};

} // namespace sq
