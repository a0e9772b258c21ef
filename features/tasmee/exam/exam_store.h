#pragma once

// The exam's store, one per process, looked up in the service registry (the account sync's
// exam adapters name it): its folder "exam" in the documents folder, which nothing creates
// since the exam does not run here, a change counter that stays 0, and a write chain that
// stays finished.

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QString>

namespace sq {

class ExamStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int changes READ changes NOTIFY changesChanged)

public:
    // The registered store, registered (lazily) on first use.
    static ExamStore& instance();

    // The documents folder followed by "/exam".
    QFuture<QString> folder() const { return m_folder; }
    int changes() const { return m_changes; }
    QFuture<void> writeChain() const { return m_writeChain; }

signals:
    void changesChanged();

private:
    explicit ExamStore(QFuture<QString> folder);

    QFuture<QString> m_folder;
    int m_changes = 0;
    QFuture<void> m_writeChain;
};

} // namespace sq
