#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

namespace sq {

// The study and tool screens the reader's menu and its settings sheet open, pushed over the
// shell through its navigation by name: "TafsirBooksScreen", "FeatureBrowseScreen" (a
// `BrowseFeature` by name, at the reader's current surah), "BookmarksScreen", "NotesScreen",
// "KhatmaScreen", "TasmeeHistoryScreen", "MawsuahSectionsScreen" (and a section's
// "MawsuahTopicsScreen"), "ReadingStatsScreen" and
// the vocabulary round ("VocabRoundScreen", its `round`), and what the search's tools, topics and books
// open: "AwqafBooksScreen" (and a book's "AwqafBookReaderScreen", `collection`: a catalogue
// folder), the corpus screens ("CorpusRootsScreen", "CorpusRootScreen" `root`,
// "CorpusNamesScreen", "CorpusNamePlacesScreen" `name`, "NahwChaptersScreen", "NahwChapterScreen"
// `chapterId`, a saved name by its id "CorpusNameByIdScreen" `nameId`),
// "QaSetsScreen" (and a set's "QaListScreen", `questionSet` {id, title, count}, `questionId`
// to open at one), the saved study places ("StudySavedScreen" `initialTab`),
// "LibraryPacksScreen" (`kind`, "tafsir" or "translation"),
// "MawsuahArticleScreen" (`topic`, `collection`, `title`, `section`, `headingIndex`) and "TafsirReaderScreen" (`bookId`, and `surah` and `ayah`
// to open at one), the tray cards' full-screen reader ("AyahCardReaderScreen") and the surah
// information ("SurahInfoScreen", its facts and ayah action). The reading statistics, the
// tafsir books, the tafsir reader, the packs, the plans ("KhatmaScreen"), the recitation
// record ("TasmeeHistoryScreen"), the marks and notes,
// the saved pages, the card reader, the surah information and the encyclopedia's sections,
// topics and articles, the endowment books and their reader, the corpus, the questions, the
// vocabulary round and the saved study places open their own screens; each other one is a
// placeholder with its title until its room
// exists. A refused push (no navigator, an unknown name) is a log line and false.
// In QML: the singleton StudyScreens.
class StudyScreens : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static StudyScreens* instance();
    static StudyScreens* create(QQmlEngine* engine, QJSEngine*);

    // `context` names the engine (a QML item), else the engine that made the singleton.
    Q_INVOKABLE bool push(const QString& screen, const QVariantMap& properties = {}, QObject* context = nullptr);
    Q_INVOKABLE bool pushBrowse(const QString& feature, QObject* context = nullptr);
    Q_INVOKABLE bool pushTafsirBooks(QObject* context = nullptr) { return push(QStringLiteral("TafsirBooksScreen"), {}, context); }

    // The title a placeholder screen shows; empty for a name that is none of ours.
    static QString titleOf(const QString& screen);

private:
    StudyScreens() = default;
    QQmlEngine* engineFor(QObject* context) const;

    QQmlEngine* m_engine = nullptr;
};

// The surah the reader shows now, none without a registered reader controller.
std::optional<int> currentReaderSurah();

} // namespace sq
