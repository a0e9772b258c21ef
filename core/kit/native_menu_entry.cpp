/*
 * Reads a menu entry from a QML map into a struct and writes it out again for JSON, with toJson
 * built on toJsonPairs so that the rule for leaving keys out lives in one place.
 */
#include "core/kit/native_menu_entry.h"

namespace sq {

QVariantList NativeMenuEntry::toJsonPairs() const
{
    QVariantList pairs;
    const auto add = [&](const char* key, const QVariant& value) {
        pairs.append(QVariant(QVariantList{QString::fromLatin1(key), value}));
    };
    add("id", id);
    add("title", title);
    if (!subtitle.isEmpty())
        add("subtitle", subtitle);
    add("symbol", symbol);
    if (destructive)
        add("destructive", true);
    return pairs;
}

QVariantMap NativeMenuEntry::toJson() const
{
    QVariantMap map;
    // QVariantMap sorts by key, so the order of the pairs is lost here.
    for (const QVariant& pair : toJsonPairs()) {
        const QVariantList kv = pair.toList();
        map.insert(kv[0].toString(), kv[1]);
    }
    return map;
}

NativeMenuEntry NativeMenu::fromMap(const QVariantMap& entry)
{
    // Missing keys read as empty strings and false.
    return {entry.value(QStringLiteral("id")).toString(), entry.value(QStringLiteral("title")).toString(),
            entry.value(QStringLiteral("subtitle")).toString(), entry.value(QStringLiteral("symbol")).toString(),
            entry.value(QStringLiteral("destructive")).toBool()};
}

QVariantMap NativeMenu::toJson(const QVariantMap& entry)
{
    return fromMap(entry).toJson();
}

QVariantList NativeMenu::jsonPairs(const QVariantMap& entry)
{
    return fromMap(entry).toJsonPairs();
}

} // namespace sq
