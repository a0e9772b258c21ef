#pragma once

// The device's network connections as the support chat and the notices follow them. A report
// lists the connections at that moment ("wifi", "ethernet", "mobile", "other"; "none" when
// there is none); consecutive equal reports count once. `connectionRegained` fires each time a
// report is online and the one before was not. Before the first report the device counts as
// online, so the first report never fires it; without a platform back end no report comes
// and the network simply counts as online.

#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <optional>

namespace sq {

// The source of reports: the platform's, or a test's.
class ConnectivityReports : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void reported(const QStringList& connections);
};

// Reports from QNetworkInformation, when a back end loads.
class PlatformConnectivityReports final : public ConnectivityReports
{
    Q_OBJECT

public:
    explicit PlatformConnectivityReports(QObject* parent = nullptr);
    bool hasBackEnd() const { return m_backEnd; }

private:
    void report();
    bool m_backEnd = false;
};

class ConnectionWatch : public QObject
{
    Q_OBJECT

public:
    explicit ConnectionWatch(ConnectivityReports* source, QObject* parent = nullptr);

    // The one of the process, over the platform's reports.
    static ConnectionWatch& instance();

    bool online() const { return m_online; }
    // A report as the source gives it (also for tests that drive the watch directly).
    void take(const QStringList& connections);
    static bool isOnline(const QStringList& connections);

signals:
    // A report that differs from the last and holds a connection.
    void changedOnline();
    // A report that holds a connection after one that held none.
    void connectionRegained();

private:
    std::optional<QStringList> m_last;
    bool m_online = true;
};

} // namespace sq
