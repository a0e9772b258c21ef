#pragma once

// Stand-in for the store of downloaded tafsir and translation packs, until the library room
// builds it: no pack is installed, and the revision never moves. Its names, folders and surah
// files are those of the real store ("library_packs/<segment>/<id>" of the application-support
// folder, "NNN.json.br" a surah), so a reader written against it reads a real pack unchanged.
// The work that builds the real store deletes this pair of files.

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace sq {

enum class LibraryPackKind { tafsir, translation };

// "tafsir", "translations": the kind's folder name.
QString libraryPackSegment(LibraryPackKind kind);

struct LibraryPackInfo
{
    LibraryPackKind kind = LibraryPackKind::tafsir;
    QString id;
    QString title;
    std::optional<QString> language; // a language code

    friend bool operator==(const LibraryPackInfo&, const LibraryPackInfo&) = default;
};

class LibraryPacks : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    static LibraryPacks& instance();

    // The installed packs of the kind: none yet.
    QFuture<QList<LibraryPackInfo>> installed(LibraryPackKind kind);
    // "library_packs/<segment>/<id>" (never checked to exist); empty for an empty id.
    QString folderOf(LibraryPackKind kind, const QString& id) const;
    // The bytes of "<folder>/NNN.json.br", none when there is no such file; a read error
    // fails the future. Read in a worker.
    static QFuture<std::optional<QByteArray>> surahBytes(const QString& folder, int surah);
    int revision() const { return m_revision; }

signals:
    void revisionChanged();

private:
    int m_revision = 0;
};

} // namespace sq
