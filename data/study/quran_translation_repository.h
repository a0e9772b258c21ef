#pragma once

// The translation of an ayah: the built-in English translation (a plain JSON asset), or the
// downloaded translation pack the user chose (the preference "translation_pack"). Both are
// numbered by Hafs ayahs: an ayah of the edition is mapped to its Hafs ayahs and their texts
// joined with a blank line. A chosen pack never falls back to the built-in text.
//
// Registered by type; lives on the interface thread, where every call is made and answered.

#include "core/async/co_future.h"
#include "core/async/memo.h"
#include "data/library_packs/library_packs.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace sq {

class PreferenceStore;

struct TranslationMeta
{
    QString name;
    bool operator==(const TranslationMeta&) const = default;
};

// What the repository needs of the pack store: the installed translation packs, a pack's
// folder and a surah's bytes.
class TranslationPacks
{
public:
    virtual ~TranslationPacks() = default;
    virtual QFuture<QList<LibraryPackInfo>> installed() = 0;
    virtual QString folderOf(const QString& id) = 0;
    virtual QFuture<std::optional<QByteArray>> surahBytes(const QString& folder, int surah) = 0;
    // Over LibraryPacks::instance().
    static std::unique_ptr<TranslationPacks> library();
};

// The built-in asset, read: its meta and its texts under "surah_ayah".
struct BuiltInTranslation
{
    TranslationMeta meta;
    QHash<QString, QString> texts;
};
// Throws JsonFormatError on a malformed document.
BuiltInTranslation parseBuiltInTranslation(const class JsonValue& json);

class QuranTranslationRepository : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int selection READ selection NOTIFY selectionChanged)

public:
    static constexpr int kCachedSurahs = 7;
    static inline const QString kPreferenceKey = QStringLiteral("translation_pack");
    static inline const QString kBuiltInAsset = QStringLiteral("assets/data/quran_translation_en.json");

    // `prefs` null: the application's preferences.
    explicit QuranTranslationRepository(PreferenceStore* prefs = nullptr,
                                        std::unique_ptr<TranslationPacks> packs = TranslationPacks::library(),
                                        QString builtInAsset = kBuiltInAsset, QObject* parent = nullptr);
    ~QuranTranslationRepository() override;

    // The ayah of the edition's translation; none when it has none. Fails when the built-in
    // asset cannot be read (the next call tries again).
    QFuture<std::optional<QString>> getTranslation(int surah, int ayah);
    QFuture<std::optional<QString>> getTranslationForHafsAyahs(int surah, QList<int> hafsAyahs);

    // Chooses a pack (none: the built-in translation) and remembers it.
    QFuture<void> select(std::optional<LibraryPackInfo> pack);

    int selection() const { return m_selection; }
    const std::optional<LibraryPackInfo>& pack() const { return m_pack; }
    // The chosen pack's title, else the built-in meta (none before its first load).
    std::optional<TranslationMeta> meta() const;
    bool isRtl() const;
    // The surahs of the chosen pack held, oldest first.
    QList<int> cachedSurahs() const { return m_surahOrder; }

    // Whether a stored pack id may name a folder: [A-Za-z0-9_.-]{1,128}, not "." or "..".
    static bool isSafePackId(const QString& id);
    static bool isRtlLanguage(const QString& code);

signals:
    void selectionChanged();

private:
    struct Pending;
    QFuture<std::shared_ptr<const BuiltInTranslation>> builtIn();
    QFuture<void> ensurePack();
    QFuture<QHash<int, QString>> packSurah(int surah);
    void keepSurah(int generation, int surah, const QHash<int, QString>& texts);

    PreferenceStore* m_prefs;
    std::unique_ptr<TranslationPacks> m_packs;
    QString m_builtInAsset;
    Memo<std::shared_ptr<const BuiltInTranslation>> m_builtInLoad;
    std::shared_ptr<const BuiltInTranslation> m_builtIn;
    std::optional<LibraryPackInfo> m_pack;
    std::optional<QString> m_folder;
    bool m_packChecked = false;
    int m_selection = 0;
    QHash<int, QHash<int, QString>> m_surahs;
    QList<int> m_surahOrder;
    std::unique_ptr<Pending> m_pending;
    CoLifetime m_life;
};

} // namespace sq
