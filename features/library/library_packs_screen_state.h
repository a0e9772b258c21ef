#pragma once

// The state of the packs screen of one kind ("tafsir" or "translation"): the installed packs
// and the catalogue, read again on every install or removal; the translation chosen for the
// tray (the built-in one or a pack); downloads started, stopped, and removals (the chosen
// translation given back to the built-in one first). Answers after the screen is gone are
// dropped. UI thread.

#include "data/library_packs/library_pack_info.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

class LibraryPacks;
class QuranTranslationRepository;

class LibraryPacksScreenState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString kind READ kindName WRITE setKindName NOTIFY kindChanged)
    Q_PROPERTY(bool translations READ translations NOTIFY kindChanged)
    Q_PROPERTY(QString title READ title NOTIFY kindChanged)
    Q_PROPERTY(QString intro READ intro NOTIFY kindChanged)
    Q_PROPERTY(QString sourceNote READ sourceNote CONSTANT)
    // True until the first catalogue answer.
    Q_PROPERTY(bool loading READ loading NOTIFY listsChanged)
    // {id, title, detail, ticked}, in installation order.
    Q_PROPERTY(QVariantList installedRows READ installedRows NOTIFY listsChanged)
    // {id, title, detail}, in catalogue order.
    Q_PROPERTY(QVariantList availableRows READ availableRows NOTIFY listsChanged)
    Q_PROPERTY(bool builtInTicked READ builtInTicked NOTIFY listsChanged)
    // Under "على الجهاز" (tafsir without packs) and "للتنزيل" (nothing left or no list).
    Q_PROPERTY(QString installedNote READ installedNote NOTIFY listsChanged)
    Q_PROPERTY(QString availableNote READ availableNote NOTIFY listsChanged)
    // Pack id to the fraction downloaded, for the downloads running now.
    Q_PROPERTY(QVariantMap progress READ progress NOTIFY progressChanged)

public:
    static constexpr auto kBuiltInTranslationTitle = "English · Saheeh International";
    static constexpr auto kBuiltInTranslationLine = "مضمّنة في التطبيق";
    static constexpr auto kNoTafsirPacksText = "لم تنزّل تفسيرًا بعد. التفاسير المضمّنة في التطبيق موجودة دائمًا.";
    static constexpr auto kNoCatalogueText = "تعذّر الوصول إلى القائمة. تحقّق من الاتصال.";
    static constexpr auto kAllInstalledText = "نزّلت كل ما في القائمة.";

    explicit LibraryPacksScreenState(QObject* parent = nullptr);
    ~LibraryPacksScreenState() override;

    void classBegin() override {}
    void componentComplete() override;

    QString kindName() const;
    void setKindName(const QString& kind);
    bool translations() const { return m_kind == LibraryPackKind::translation; }
    QString title() const;
    QString intro() const;
    QString sourceNote() const;
    bool loading() const { return m_loading; }
    QVariantList installedRows() const;
    QVariantList availableRows() const;
    bool builtInTicked() const { return !selectedTranslationId(); }
    QString installedNote() const;
    QString availableNote() const;
    QVariantMap progress() const;

    // The failure message is sent when the download answers false (stopped included).
    Q_INVOKABLE void download(const QString& id);
    Q_INVOKABLE void cancel(const QString& id);
    // The removal itself (the view asks first).
    Q_INVOKABLE void remove(const QString& id);
    // "": the built-in translation.
    Q_INVOKABLE void selectTranslation(const QString& id);
    // The confirmation's title for a pack: "حذف «…»؟".
    Q_INVOKABLE QString removeTitle(const QString& id) const;

    // For tests: the stores (before the screen is complete; defaults: the process-wide pack
    // store and the registered translation repository).
    void setStores(LibraryPacks* packs, QuranTranslationRepository* translations);

signals:
    void kindChanged();
    void listsChanged();
    void progressChanged();
    void downloadFailed(const QString& message);

private:
    void reload();
    std::optional<QString> selectedTranslationId() const;
    std::optional<LibraryPackInfo> packOf(const QString& id) const;

    LibraryPackKind m_kind = LibraryPackKind::tafsir;
    bool m_started = false;
    bool m_loading = true;
    QList<LibraryPackInfo> m_catalogue;
    QList<LibraryPackInfo> m_installed;
    QPointer<LibraryPacks> m_packs;
    QPointer<QuranTranslationRepository> m_translations;
};

} // namespace sq
