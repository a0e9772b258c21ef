// A downloaded printed book pack: whatever the bytes, the install's unpacking refuses them or
// leaves only files under its staging folder, and a refused pack leaves nothing at all.

#include "fuzz/targets/fuzz_support.h"

#include "data/book_pack/internal/book_pack_files.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    static QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("input.zip"));
    const QString staging = dir.filePath(QStringLiteral("books/reviv_alghamr.part"));
    const QByteArrayView input = sq::fuzz::bytesOf(data, size);
    {
        QFile f(zip);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(input.data(), input.size());
    }
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(input, QCryptographicHash::Sha256).toHex());
    const std::optional<QString> reason = book_pack_internal::unpackAndVerify(zip, staging, digest, QStringLiteral("reviv_alghamr"));
    // Nothing lands outside the staging folder.
    const QStringList top = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    SQ_FUZZ_CHECK(top.size() <= 2);
    const QStringList books = QDir(dir.filePath(QStringLiteral("books"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    SQ_FUZZ_CHECK(books.size() <= 1);
    if (!reason)
        SQ_FUZZ_CHECK(QFile::exists(staging + QStringLiteral("/manifest.json")));
    QDir(staging).removeRecursively();
    return 0;
}
