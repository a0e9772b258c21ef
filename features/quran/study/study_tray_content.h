#pragma once

// The tray's study port over the study repositories: one loader per section, each the
// repository call its card awaits, answering the value as the section stores it (a text, a
// map of the record's field names, a list of maps; an invalid value for none). A section whose
// source changes under the open tray (another translation chosen) is announced through
// sectionChanged, on which the tray reloads it. Sections whose repositories are not built yet
// answer none.
//
// The repositories are looked up by type in the registry it is given, so tests register their
// own.

#include "features/quran/study/study_extras.h"
#include "features/quran/study/study_sayings.h"
#include "features/quran/tray/tray_study_content.h"

#include <QtCore/QPointer>

#include <functional>

namespace sq {

class ServiceRegistry;

class StudyTrayContent : public TrayStudyContent
{
    Q_OBJECT

public:
    explicit StudyTrayContent(ServiceRegistry& registry, QObject* parent = nullptr);

    QFuture<QVariant> load(TraySection section, const TrayStudyRequest& request) override;
    QFuture<QList<TrayTafsirBook>> tafsirBooks() override;
    QFuture<TrayTafsirPassage> tafsirPassage(const QString& book, const TrayStudyRequest& request) override;
    QFuture<std::optional<QString>> rememberedTafsirBook() override;
    void rememberTafsirBook(const QString& book) override;
    QFuture<QList<QPair<int, int>>> topicAyahs(qint64 topicId) override;

    // Whether the section has a loader (the others answer none).
    bool hasLoader(TraySection section) const;
    // The calls of the extras section (the registry's repositories by default).
    void setExtrasCalls(QList<StudyExtrasCall> calls) { m_extrasCalls = std::move(calls); }

private:
    using Loader = std::function<QFuture<QVariant>(const TrayStudyRequest&)>;
    void followSources();
    // A pack installed or removed anywhere reloads the sayings of an open tray.
    void followSayings(SayingsPack& pack);

    ServiceRegistry& m_registry;
    QHash<TraySection, Loader> m_loaders;
    bool m_followingTranslations = false;
    bool m_followingPacks = false;
    QPointer<SayingsPack> m_sayingsPack;
    // The installed flag of the last completed sayings load.
    bool m_sayingsInstalled = false;
    QList<StudyExtrasCall> m_extrasCalls;
};

} // namespace sq
