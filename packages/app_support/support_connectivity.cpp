/*
 * Translates the platform's network state into short connection names and turns those reports into
 * online signals. Each change of reachability or medium produces a report; ConnectionWatch drops
 * repeats, keeps the online state and signals only while online.
 */
#include "packages/app_support/support_connectivity.h"

#include <QtCore/QCoreApplication>
#include <QtNetwork/QNetworkInformation>

namespace sq {

PlatformConnectivityReports::PlatformConnectivityReports(QObject* parent)
    : ConnectivityReports(parent)
{
    // The back end must be loaded first, as instance() is null until then.
    m_backEnd = QNetworkInformation::loadDefaultBackend() && QNetworkInformation::instance();
    if (!m_backEnd)
        return;
    QNetworkInformation* info = QNetworkInformation::instance();
    connect(info, &QNetworkInformation::reachabilityChanged, this, &PlatformConnectivityReports::report);
    connect(info, &QNetworkInformation::transportMediumChanged, this, &PlatformConnectivityReports::report);
}

void PlatformConnectivityReports::report()
{
    QNetworkInformation* info = QNetworkInformation::instance();
    if (!info)
        return;
    // Reachability is asked before the medium, so a disconnected device reports "none" whatever
    // its medium.
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected) {
        emit reported({QStringLiteral("none")});
        return;
    }
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet: emit reported({QStringLiteral("ethernet")}); return;
    case QNetworkInformation::TransportMedium::WiFi: emit reported({QStringLiteral("wifi")}); return;
    case QNetworkInformation::TransportMedium::Cellular: emit reported({QStringLiteral("mobile")}); return;
    case QNetworkInformation::TransportMedium::Bluetooth: emit reported({QStringLiteral("bluetooth")}); return;
    case QNetworkInformation::TransportMedium::Unknown: break;
    }
    emit reported({QStringLiteral("other")});
}

ConnectionWatch::ConnectionWatch(ConnectivityReports* source, QObject* parent)
    : QObject(parent)
{
    if (source)
        connect(source, &ConnectivityReports::reported, this, &ConnectionWatch::take);
}

ConnectionWatch& ConnectionWatch::instance()
{
    // Created on first use and owned by the application object, which must therefore exist by
    // then.
    static ConnectionWatch* watch = [] {
        auto* reports = new PlatformConnectivityReports(QCoreApplication::instance());
        return new ConnectionWatch(reports, QCoreApplication::instance());
    }();
    return *watch;
}

// One entry other than "none" is enough; an empty list counts as offline.
bool ConnectionWatch::isOnline(const QStringList& connections)
{
    for (const QString& c : connections) {
        if (c != u"none")
            return true;
    }
    return false;
}

void ConnectionWatch::take(const QStringList& connections)
{
    if (m_last && *m_last == connections)
        return;
    m_last = connections;
    const bool was = m_online;
    m_online = isOnline(connections);
    // Going offline only updates the state. Afterwards "wifi" emits both signals, while a change
    // from "wifi" to "mobile" emits changedOnline alone.
    if (!m_online)
        return;
    emit changedOnline();
    if (!was)
        emit connectionRegained();
}

} // namespace sq
