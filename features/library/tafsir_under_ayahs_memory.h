#pragma once

// Where the tafsir under the ayahs was left: one place (surah and ayah, the edition's
// numbering) kept under "tafsir_under_ayahs_place" as "surah:ayah" across launches. A text of
// any other shape counts as no place; a store that cannot be had loads none and saves nothing.

#include <QtCore/QFuture>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace sq {

class PreferenceStore;

// A place of the mushaf: surah and ayah in the edition's (Qalun) numbering.
struct TafsirUnderPlace
{
    int surah = 0;
    int ayah = 0;
    friend bool operator==(const TafsirUnderPlace&, const TafsirUnderPlace&) = default;
    friend bool operator<(const TafsirUnderPlace& a, const TafsirUnderPlace& b)
    {
        return a.surah != b.surah ? a.surah < b.surah : a.ayah < b.ayah;
    }
};

class TafsirUnderAyahsMemory
{
public:
    static constexpr auto kKey = "tafsir_under_ayahs_place";
    // The store the place lives in (the process-wide one by default).
    using StoreLookup = std::function<QFuture<PreferenceStore*>()>;

    TafsirUnderAyahsMemory() = delete;

    // "2:255" is surah 2, ayah 255; anything but exactly two decimal numbers is none.
    static std::optional<TafsirUnderPlace> parse(const QString& text);
    static QString format(const TafsirUnderPlace& place);

    // Never fails; answered on the UI thread.
    static QFuture<std::optional<TafsirUnderPlace>> load(const StoreLookup& store = {});
    static void save(const TafsirUnderPlace& place, const StoreLookup& store = {});
};

} // namespace sq
