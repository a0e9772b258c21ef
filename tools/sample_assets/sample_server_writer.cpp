// The sample server's manifest: services.json at the root of the served tree, one entry per
// service (folder, variable, default origin), read by tools/sample_server.

#include "tools/sample_assets/asset_build.h"
#include "tools/sample_assets/served_tree.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace sq::sample_assets {

void writeSampleServerServices(AssetBuild&, const OutputFolder& out)
{
    QJsonArray services;
    for (const ServedService& service : kServedServices)
        services.append(QJsonObject{{QStringLiteral("folder"), QLatin1String(service.folder)},
                                    {QStringLiteral("variable"), QLatin1String(service.variable)},
                                    {QStringLiteral("origin"), QLatin1String(service.origin)}});
    out.write(QLatin1String(kServedRoot) + QStringLiteral("services.json"), QJsonDocument(services).toJson());
}

} // namespace sq::sample_assets
