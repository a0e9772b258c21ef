// The page patch the sample content service offers: the sample patch of page 3 (its paper in
// gold), named by a catalogue signed with a key pair of this build's own. The private key stays
// in the build folder ("<out>/.keys", not served); the public key goes to the sample server's
// exports, which scripts/run hands to the program as SQ_PACK_CATALOGUE_KEYS, so the program
// trusts this catalogue and no other.

#include "tools/sample_assets/asset_build.h"
#include "tools/sample_assets/patch_sample.h"
#include "tools/sample_assets/served_tree.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <sodium.h>

#include <stdexcept>

namespace sq::sample_assets {

namespace {

constexpr char kPatchOid[] = "sample-page-3-gold";
constexpr char kKeyFile[] = ".keys/pack_catalogue.ed25519";

QByteArray readAsset(const OutputFolder& out, const QString& key)
{
    QFile file(out.pathOf(key));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("signed page patch: cannot read " + key).toStdString());
    return file.readAll();
}

// The build's key pair: kept from an earlier run of the builder, else made now.
QByteArray secretKey(const OutputFolder& out)
{
    QFile kept(out.pathOf(QString::fromLatin1(kKeyFile)));
    if (kept.open(QIODevice::ReadOnly)) {
        const QByteArray secret = kept.readAll();
        if (secret.size() == crypto_sign_SECRETKEYBYTES)
            return secret;
    }
    QByteArray publicKey(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray secret(crypto_sign_SECRETKEYBYTES, '\0');
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey.data()), reinterpret_cast<unsigned char*>(secret.data()));
    out.write(QString::fromLatin1(kKeyFile), secret);
    QFile::setPermissions(out.pathOf(QString::fromLatin1(kKeyFile)), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return secret;
}

QByteArray publicKeyOf(const QByteArray& secret)
{
    QByteArray publicKey(crypto_sign_PUBLICKEYBYTES, '\0');
    crypto_sign_ed25519_sk_to_pk(reinterpret_cast<unsigned char*>(publicKey.data()),
                                 reinterpret_cast<const unsigned char*>(secret.constData()));
    return publicKey;
}

QByteArray signatureOf(const QByteArray& bytes, const QByteArray& secret)
{
    QByteArray signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(bytes.constData()), quint64(bytes.size()),
                         reinterpret_cast<const unsigned char*>(secret.constData()));
    return signature;
}

} // namespace

void writeSignedPagePatch(AssetBuild&, const OutputFolder& out)
{
    if (sodium_init() < 0)
        throw std::runtime_error("signed page patch: libsodium does not start");
    const QByteArray pack = samplePatchPack(readAsset(out, pageArtKey(3)), readAsset(out, QString::fromLatin1(kWordAssetKey)));
    const QString artwork = samplePatchArtwork(readAsset(out, QString::fromLatin1(kWordAssetKey)));
    const QJsonObject row{{"kind", "patch"},
                          {"oid", kPatchOid},
                          {"app", "quran"},
                          {"seq", 1},
                          {"bytes", qint64(pack.size())},
                          {"sha256", QString::fromLatin1(QCryptographicHash::hash(pack, QCryptographicHash::Sha256).toHex())},
                          {"base", artwork},
                          {"artwork", artwork}};
    const QByteArray catalogue = QJsonDocument(QJsonObject{{"seq", 1}, {"packs", QJsonArray{row}}}).toJson(QJsonDocument::Compact);
    const QByteArray secret = secretKey(out);
    out.write(servedPath(kContentService, QStringLiteral("mushaf/packs/mushaf_packs.json")), catalogue);
    out.write(servedPath(kContentService, QStringLiteral("mushaf/packs/mushaf_packs.json.sig")), signatureOf(catalogue, secret));
    out.write(servedPath(kContentService, QStringLiteral("mushaf/packs/") + QString::fromLatin1(kPatchOid)), pack);
    const QJsonObject exports{{"SQ_PACK_CATALOGUE_KEYS", QString::fromLatin1(publicKeyOf(secret).toBase64())}};
    out.write(QLatin1String(kServedRoot) + QStringLiteral("exports.json"), QJsonDocument(exports).toJson());
}

} // namespace sq::sample_assets
