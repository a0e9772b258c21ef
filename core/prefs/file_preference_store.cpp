/*
 * Turns a JSON file into typed preference values and back. On opening, readFile() parses and
 * checks the bytes, decodeValue() rebuilds each entry, and the result seeds the base store. Later
 * changes arrive through changedValues(), which sets m_dirty and triggers the debouncer; its
 * callback encodes a snapshot and hands it to the one-thread pool. flush() takes the direct route
 * instead: it cancels the delay, waits for the pool and writes on the calling thread. m_dirty
 * links both routes, so whichever runs first takes the changes and the other finds nothing to do.
 */
#include "core/prefs/file_preference_store.h"

#include "core/folders/atomic_file.h"
#include "core/platform/debug_log.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMetaType>

#include <cmath>

namespace sq {

namespace {

constexpr QStringView kLog = u"preferences: ";

// Wraps the value in an object whose single key names its kind, so a qint64 3 becomes {"int": 3}.
// decodeValue() must know the same kind names; a kind added on one side only would be dropped on
// the next read.
QJsonObject encodeValue(const PreferenceValue& value)
{
    QJsonObject entry;
    std::visit(
        [&entry](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The decay is needed because v is a const reference and would match none of the plain
            // types. With if constexpr each instantiation compiles only its own branch; the last
            // one takes whatever is left, at present QStringList.
            if constexpr (std::is_same_v<T, QString>)
                entry.insert(QStringLiteral("string"), v);
            else if constexpr (std::is_same_v<T, bool>)
                entry.insert(QStringLiteral("bool"), v);
            else if constexpr (std::is_same_v<T, qint64>)
                entry.insert(QStringLiteral("int"), v);
            else if constexpr (std::is_same_v<T, double>)
                entry.insert(QStringLiteral("double"), v);
            else
                entry.insert(QStringLiteral("stringList"), QJsonArray::fromStringList(v));
        },
        value);
    return entry;
}

// Names the variant alternative outright, so the stored kind never depends on implicit conversions
// between bool, integer and double.
template <class T, class... Args>
std::optional<PreferenceValue> make(Args&&... args)
{
    return std::optional<PreferenceValue>(std::in_place, std::in_place_type<T>, std::forward<Args>(args)...);
}

// Accepts an entry only when its kind name and its JSON type agree, and gives none for everything
// else, so {"bool": "yes"} is refused rather than converted.
std::optional<PreferenceValue> decodeValue(const QJsonValue& json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject entry = json.toObject();
    // Exactly one kind per entry: with {"int": 1, "double": 1.0} there would be no way to tell
    // which was meant.
    if (entry.size() != 1)
        return std::nullopt;
    const QString kind = entry.constBegin().key();
    const QJsonValue v = entry.constBegin().value();
    if (kind == u"string" && v.isString())
        return make<QString>(v.toString());
    if (kind == u"bool" && v.isBool())
        return make<bool>(v.toBool());
    // The parser stores integral numbers that fit in 64 bits as integers (3.0 included).
    if (kind == u"int" && v.isDouble() && v.toVariant().typeId() == QMetaType::LongLong)
        return make<qint64>(v.toInteger());
    // A whole number passes isDouble() as well, so {"double": 2} still reads as the double 2.0.
    // The finite check matches the rule setDouble() applies to new values.
    if (kind == u"double" && v.isDouble() && std::isfinite(v.toDouble()))
        return make<double>(v.toDouble());
    if (kind == u"stringList" && v.isArray()) {
        QStringList list;
        // One item that is not a string rejects the whole list: ["a", 1] gives none, not a list
        // shortened to "a".
        for (const QJsonValue& item : v.toArray()) {
            if (!item.isString())
                return std::nullopt;
            list.append(item.toString());
        }
        return make<QStringList>(std::move(list));
    }
    return std::nullopt;
}

// Keeps the file aside as path + ".bad" (replacing an older one).
bool keepAside(const QString& path, bool move)
{
    const QString bad = path + QStringLiteral(".bad");
    // Neither rename() nor copy() replaces an existing target, so an older .bad has to go first.
    // The result is ignored because usually there is none to remove.
    QFile::remove(bad);
    const bool ok = move ? QFile::rename(path, bad) : QFile::copy(path, bad);
    if (!ok)
        debugLog(kLog, QStringLiteral("could not keep %1 aside as %2").arg(path, bad));
    return ok;
}

} // namespace

LoadedPreferences FilePreferenceStore::readFile(const QString& path)
{
    LoadedPreferences loaded;
    QFile file(path);
    // A missing file is the ordinary first start: no log line, and keptAside stays false.
    if (!file.exists())
        return loaded;
    if (!file.open(QIODevice::ReadOnly)) {
        // Writing over a file we could not read would lose it.
        debugLog(kLog, QStringLiteral("cannot read %1 (%2); starting empty, file kept aside as .bad")
                           .arg(path, file.errorString()));
        loaded.keptAside = keepAside(path, true);
        return loaded;
    }
    const QByteArray bytes = file.readAll();
    // Closed before keepAside() may rename the file, since some platforms refuse to rename an open
    // one.
    file.close();

    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // The first failing check names the problem, and an empty string means the document is usable.
    // A missing or non-numeric "format" reads as -1, which differs from kFormat, so it counts as
    // unknown.
    QString problem;
    if (parseError.error != QJsonParseError::NoError)
        problem = parseError.errorString() + QStringLiteral(" at offset %1").arg(parseError.offset);
    else if (!document.isObject())
        problem = QStringLiteral("not a JSON object");
    else if (document.object().value(QStringLiteral("format")).toInteger(-1) != kFormat)
        problem = QStringLiteral("unknown format");
    else if (!document.object().value(QStringLiteral("values")).isObject())
        problem = QStringLiteral("no values object");
    if (!problem.isEmpty()) {
        debugLog(kLog, QStringLiteral("corrupt file %1 (%2); starting empty, file kept aside as .bad")
                           .arg(path, problem));
        loaded.keptAside = keepAside(path, true);
        return loaded;
    }

    const QJsonObject values = document.object().value(QStringLiteral("values")).toObject();
    QStringList dropped;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        // Entries are judged one by one, so a malformed one costs only its own key.
        if (std::optional<PreferenceValue> value = decodeValue(it.value()))
            loaded.values.insert(it.key(), std::move(*value));
        else
            dropped.append(it.key());
    }
    if (!dropped.isEmpty()) {
        debugLog(kLog, QStringLiteral("dropped malformed entries of %1: %2; a copy is kept aside as .bad")
                           .arg(path, dropped.join(QStringLiteral(", "))));
        // Copied rather than moved, because the original still holds the good entries. It stays as
        // it is until the next write, which then contains only the entries that were kept.
        loaded.keptAside = keepAside(path, false);
    }
    return loaded;
}

QByteArray FilePreferenceStore::encode(const Values& values)
{
    QJsonObject encoded;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        encoded.insert(it.key(), encodeValue(it.value()));
    QJsonObject root;
    root.insert(QStringLiteral("format"), kFormat);
    root.insert(QStringLiteral("values"), encoded);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

FilePreferenceStore::FilePreferenceStore(const QString& path, Clock& clock, QObject* parent)
    : FilePreferenceStore(path, readFile(path), clock, parent)
{
}

// The loaded values go straight into the base class without passing set(), so opening a store
// marks nothing dirty and causes no write.
FilePreferenceStore::FilePreferenceStore(const QString& path, LoadedPreferences loaded, Clock& clock,
                                         QObject* parent)
    : PreferenceStore(std::move(loaded.values), parent)
    , m_path(path)
    , m_debouncer(kWriteDelayMs, kMaxWriteDelayMs, [this] { writeInBackground(); }, clock)
{
    m_writer.setMaxThreadCount(1);
    // Without an application object there is no quit signal to follow, and the destructor's flush
    // is the last chance to write.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &FilePreferenceStore::flush);
}

FilePreferenceStore::~FilePreferenceStore()
{
    flush();
    m_writer.waitForDone();
}

void FilePreferenceStore::changedValues()
{
    // Set before the trigger, because writeInBackground() returns at once when it finds the flag
    // clear.
    m_dirty = true;
    m_debouncer.trigger();
}

void FilePreferenceStore::writeInBackground()
{
    if (!m_dirty)
        return;
    // Cleared at the hand-over, not when the write ends, so a change made while the worker is busy
    // marks the store again and gets a write of its own.
    m_dirty = false;
    // Encoded here, so the worker holds a snapshot and touches nothing of the store.
    QByteArray bytes = encode(values());
    QString path = m_path;
    m_writer.start([path = std::move(path), bytes = std::move(bytes)] {
        QString error;
        if (!writeFileAtomically(path, bytes, &error))
            debugLog(kLog, error);
    });
}

void FilePreferenceStore::flush()
{
    m_debouncer.cancel();
    // An earlier snapshot may still be on its way to the same path; waiting for it keeps those
    // older bytes from landing on top of the newer ones written below.
    m_writer.waitForDone();
    if (!m_dirty)
        return;
    m_dirty = false;
    QString error;
    if (!writeFileAtomically(m_path, encode(values()), &error)) {
        debugLog(kLog, error);
        // Marked dirty again so that the next flush(), the destructor's included, retries. No
        // timer is started here.
        m_dirty = true;
    }
}

} // namespace sq
