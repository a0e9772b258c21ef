// sample_server: serves the sample tree of the maker's services read only on 127.0.0.1, one
// port per service that its "services.json" lists (folder, environment variable, default origin). It
// prints one "VARIABLE=http://127.0.0.1:PORT" line per service, then "ready", and serves
// until it is stopped, or, with --exit-with-parent, until the program that started it ends.
// In the JSON it serves, the services' default origins become its own addresses, so that
// catalogue addresses lead back to it. The sync service (SQ_SYNC_SERVER) is stateful and served
// by its own handler on a port of its own, after the folder services.
//
//   sample_server --root <assets>/sample_server [--exit-with-parent] [--slow-audio]
//                 [--support-answer-ms N] [--notices update,broadcast] [--required-update]
#include "tests/support/loopback_http_server.h"
#include "tools/sample_server/sample_sync_service.h"
#include "tools/sample_server/sample_word_report_service.h"

#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTimer>

#include <cstdio>
#include <memory>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using sq::testing::HttpReply;
using sq::testing::HttpRequest;
using sq::testing::LoopbackHttpServer;

namespace {

struct Service
{
    QString folder;
    QByteArray variable;
    QByteArray origin;
};

std::vector<Service> readServices(const QString& root)
{
    QFile file(root + QStringLiteral("/services.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<Service> services;
    for (const QJsonValue& item : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject o = item.toObject();
        const QString folder = o.value(QStringLiteral("folder")).toString();
        if (folder.isEmpty() || folder.contains(u'/') || folder.contains(u".."))
            continue;
        services.push_back({folder, o.value(QStringLiteral("variable")).toString().toLatin1(),
                            o.value(QStringLiteral("origin")).toString().toLatin1()});
    }
    return services;
}

using Rebase = std::vector<std::pair<QByteArray, QByteArray>>;

// Settings the program needs to trust what the services serve (the page-patch catalogue's
// key, say): "exports.json" beside "services.json" maps each SQ_ variable to its value.
void printExports(const QString& root)
{
    QFile file(root + QStringLiteral("/exports.json"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject exports = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = exports.begin(); it != exports.end(); ++it) {
        const QString value = it.value().toString();
        if (it.key().startsWith(QStringLiteral("SQ_")) && !value.isEmpty() && !value.contains(u'\n'))
            std::printf("%s=%s\n", qPrintable(it.key()), qPrintable(value));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption rootOption(QStringLiteral("root"), QStringLiteral("The sample_server folder."),
                                        QStringLiteral("dir"));
    const QCommandLineOption parentOption(QStringLiteral("exit-with-parent"),
                                          QStringLiteral("Stop when the starting program ends."));
    // For walks that stop the server or the program in the middle of a download.
    const QCommandLineOption slowOption(QStringLiteral("slow-audio"),
                                        QStringLiteral("Send MP3 bodies and study packs at 80 KiB a second."));
    const QCommandLineOption answerOption(QStringLiteral("support-answer-ms"),
                                          QStringLiteral("The sample staff answer's delay after a support message."),
                                          QStringLiteral("ms"), QStringLiteral("4000"));
    // The home notices' samples: a newer version announced, a broadcast with a button.
    const QCommandLineOption noticesOption(QStringLiteral("notices"),
                                           QStringLiteral("The sample notices to serve: update, broadcast."),
                                           QStringLiteral("list"));
    const QCommandLineOption requiredOption(QStringLiteral("required-update"),
                                            QStringLiteral("The sample announcement is a required update."));
    parser.addOptions({rootOption, parentOption, slowOption, answerOption, noticesOption, requiredOption});
    parser.process(app);
    const QString root = parser.value(rootOption);
    const std::vector<Service> services = readServices(root);
    if (services.empty()) {
        std::fprintf(stderr, "sample server: no services.json under %s (build the sample assets)\n",
                     qPrintable(root));
        return 1;
    }

    auto rebase = std::make_shared<Rebase>();
    std::vector<std::unique_ptr<LoopbackHttpServer>> servers;
    for (const Service& service : services) {
        auto server = std::make_unique<LoopbackHttpServer>();
        if (!server->isListening()) {
            std::fprintf(stderr, "sample server: cannot listen on 127.0.0.1\n");
            return 1;
        }
        const LoopbackHttpServer::Handler files = LoopbackHttpServer::folderHandler(root + u'/' + service.folder);
        const bool slow = parser.isSet(slowOption);
        server->setFallback([files, rebase, slow](const HttpRequest& request) {
            HttpReply reply = files(request);
            bool json = false;
            bool mp3 = false;
            for (const auto& [name, value] : reply.headers) {
                const bool type = name.compare("Content-Type", Qt::CaseInsensitive) == 0;
                json = json || (type && value.startsWith("application/json"));
                mp3 = mp3 || (type && value.startsWith("audio/mpeg"));
            }
            // A study pack's database too, for walks that watch its download count up.
            const bool pack = request.path.endsWith(".db.br");
            if ((mp3 || pack) && slow) {
                reply.chunkBytes = 8 * 1024;
                reply.chunkIntervalMs = 100;
            }
            if (json) {
                for (const auto& [from, to] : *rebase)
                    reply.body.replace(from, to);
            }
            return reply;
        });
        rebase->push_back({service.origin, server->url(QString()).toString().toLatin1()});
        servers.push_back(std::move(server));
    }
    auto syncServer = std::make_unique<LoopbackHttpServer>();
    if (!syncServer->isListening()) {
        std::fprintf(stderr, "sample server: cannot listen on 127.0.0.1\n");
        return 1;
    }
    sq::sample::SampleSyncService::Options syncOptions;
    syncOptions.answerMs = qMax(0LL, parser.value(answerOption).toLongLong());
    // Method, route and status only: never a token, an id or a text.
    syncOptions.log = [](const QString& line) { std::fprintf(stderr, "sample server: sync: %s\n", qPrintable(line)); };
    sq::sample::SampleSyncService sync(*syncServer, sq::Clock::system(), syncOptions);
    const QStringList notices = parser.value(noticesOption).split(u',', Qt::SkipEmptyParts);
    if (notices.contains(QStringLiteral("update")))
        sync.notices().setAnnouncement(sq::sample::SampleNoticeRoutes::sampleAnnouncement(
            QStringLiteral(SQ_SAMPLE_APP_VERSION), SQ_SAMPLE_APP_BUILD, parser.isSet(requiredOption)));
    if (notices.contains(QStringLiteral("broadcast")))
        sync.notices().setBroadcasts(sq::JsonArray{sq::sample::SampleNoticeRoutes::sampleBroadcast()});

    auto wordReportServer = std::make_unique<LoopbackHttpServer>();
    if (!wordReportServer->isListening()) {
        std::fprintf(stderr, "sample server: cannot listen on 127.0.0.1\n");
        return 1;
    }
    sq::sample::SampleWordReportService wordReports(*wordReportServer, [](const QString& line) {
        std::fprintf(stderr, "sample server: word reports: %s\n", qPrintable(line));
    });

    for (size_t i = 0; i < services.size(); ++i)
        std::printf("%s=%s\n", services[i].variable.constData(), (*rebase)[i].second.constData());
    std::printf("SQ_SYNC_SERVER=%s\n", syncServer->url(QString()).toString().toLatin1().constData());
    std::printf("SQ_WORD_REPORT_SERVER=%s\n", wordReportServer->url(QString()).toString().toLatin1().constData());
    printExports(root);
    std::printf("ready\n");
    std::fflush(stdout);

#ifdef Q_OS_UNIX
    if (parser.isSet(parentOption)) {
        const pid_t parent = getppid();
        auto* watch = new QTimer(&app);
        QObject::connect(watch, &QTimer::timeout, &app, [parent] {
            if (getppid() != parent)
                QCoreApplication::quit();
        });
        watch->start(500);
    }
#endif
    return app.exec();
}
