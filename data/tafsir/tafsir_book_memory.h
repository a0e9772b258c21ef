#pragma once

// The one memory of the chosen tafsir book, shared by the ayah tray and the book switcher.

#include <QtCore/QFuture>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace sq {

class PreferenceStore;

class TafsirBookMemory
{
public:
    static constexpr auto kKey = "tafsir_last_book";

    // The preference store the memory lives in (the process-wide one by default).
    using StoreLookup = std::function<QFuture<PreferenceStore*>()>;

    TafsirBookMemory() = delete;

    // The remembered book id; none when nothing is remembered or the store cannot be had.
    // Never fails. Answered on the UI thread.
    static QFuture<std::optional<QString>> load(const StoreLookup& store = {});
    // Remembers the id; a store that cannot be had is passed over in silence.
    static void save(const QString& id, const StoreLookup& store = {});
};

} // namespace sq
