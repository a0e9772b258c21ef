/*
 * Reads the JSON description of a word asset build and writes it back. fromJson() accepts the
 * whole description or nothing: a missing required field, a malformed artwork number or hash, or
 * an unsuitable file name gives an empty result. The hash helper produces the same lowercase form
 * that fromJson() demands.
 */
#include "data/mushaf_words/mushaf_word_build.h"

#include <QtCore/QCryptographicHash>

namespace sq {

namespace {

bool isAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

bool isLowerHex(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f');
}

bool isWindowsDeviceName(QStringView stem)
{
    const QString upper = stem.toString().toUpper();
    if (upper == u"CON" || upper == u"PRN" || upper == u"AUX" || upper == u"NUL")
        return true;
    // COM1 and lpt9 match, COM10 does not. The limit of 128 is there because isDigit() also
    // accepts digits of other scripts.
    return upper.size() == 4 && (upper.startsWith(u"COM") || upper.startsWith(u"LPT")) && upper[3].isDigit() &&
           upper[3].unicode() < 128;
}

std::optional<quint32> readArtwork(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Checking each character first keeps out a "0x" prefix and spaces, which toULongLong would
    // accept.
    for (QChar c : text)
        if (!isAsciiAlnum(c) || !(isLowerHex(c.toLower())))
            return std::nullopt;
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 16);
    // Leading zeros are allowed, so the value is limited rather than the length: "100000000" needs
    // 33 bits and is refused.
    if (!ok || value > 0xFFFFFFFFull)
        return std::nullopt;
    return quint32(value);
}

} // namespace

bool isSafeMushafWordFileName(const QString& name)
{
    static const QString suffix = QStringLiteral(".bin.br");
    // A name that is nothing but the suffix is refused too.
    if (name.size() <= suffix.size() || !name.endsWith(suffix))
        return false;
    for (QChar c : name)
        if (!isAsciiAlnum(c) && c != u'_' && c != u'.' && c != u'-')
            return false;
    // Windows reserves device names even with an extension, so the part before the first dot
    // counts: "nul.x.bin.br" is refused.
    return !isWindowsDeviceName(QStringView(name).left(name.indexOf(u'.')));
}

QString mushafWordSha256(QByteArrayView bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

std::optional<MushafWordBuild> MushafWordBuild::fromJson(const JsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const std::optional<qint64> version = value.int64At(u"version");
    const std::optional<int> format = value.intAt(u"format");
    const std::optional<QString> artworkText = value.stringAt(u"artwork");
    const std::optional<QString> file = value.stringAt(u"file");
    const std::optional<QString> sha256 = value.stringAt(u"sha256");
    if (!version || !format || !artworkText || !file || !sha256)
        return std::nullopt;
    const std::optional<quint32> artwork = readArtwork(*artworkText);
    if (!artwork || !isSafeMushafWordFileName(*file))
        return std::nullopt;
    if (sha256->size() != 64 || !std::all_of(sha256->begin(), sha256->end(), isLowerHex))
        return std::nullopt;
    MushafWordBuild build;
    build.version = *version;
    build.format = *format;
    build.artwork = *artwork;
    build.file = *file;
    build.sha256 = *sha256;
    // The size is the one optional field; 0 stands for a size that was not given.
    build.size = value.int64At(u"size").value_or(0);
    return build;
}

// The artwork is padded to eight lowercase hex digits, so 0x1FF becomes "000001ff", which
// readArtwork() turns back into the same number.
JsonObject MushafWordBuild::toJson() const
{
    return JsonObject{
        {QStringLiteral("version"), version},
        {QStringLiteral("format"), format},
        {QStringLiteral("artwork"), QStringLiteral("%1").arg(artwork, 8, 16, QLatin1Char('0'))},
        {QStringLiteral("file"), file},
        {QStringLiteral("sha256"), sha256},
        {QStringLiteral("size"), size},
    };
}

} // namespace sq
