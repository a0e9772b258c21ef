#pragma once

// The port through which the tray loads the study content of an ayah: one asynchronous load
// per section, and the library's tafsir books with a book's passage; a section whose source
// changes under an open tray (another translation chosen) is announced by sectionChanged, on
// which the tray loads it again. The study room registers the real one (StudyTrayContent)
// in the service registry as TrayStudyContent.

#include "features/quran/tray/tray_section.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace sq {

struct TrayStudyRequest
{
    int surah = 0;
    int ayah = 0;
    QList<int> tafsirAyahNumbers; // the ayah in the Hafs numbering
};

struct TrayTafsirBook
{
    QString id;
    QString title;
    QString author;
    int sortOrder = 0;
    bool operator==(const TrayTafsirBook&) const = default;
};

// A book's passage for an ayah: the text shown, the ayahs it explains together (none for one
// ayah) and the part of the text the ayah owns (UTF-16 offsets, -1 for none).
struct TrayTafsirPassage
{
    QString text;
    std::optional<QString> range;
    qsizetype focusStart = -1;
    qsizetype focusEnd = -1;
    bool operator==(const TrayTafsirPassage&) const = default;
};

class TrayStudyContent : public QObject
{
    Q_OBJECT

public:
    explicit TrayStudyContent(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    // The section's entries for the ayah (any value the section's cards read; empty when the
    // ayah has none). The tafsir section is loaded through the two calls below instead.
    virtual QFuture<QVariant> load(TraySection section, const TrayStudyRequest& request) = 0;
    // The library's available tafsir books in their order.
    virtual QFuture<QList<TrayTafsirBook>> tafsirBooks() = 0;
    // The passage of the ayah in `book`.
    virtual QFuture<TrayTafsirPassage> tafsirPassage(const QString& book, const TrayStudyRequest& request) = 0;
    // The book last chosen in a tray, kept across sessions (none by default); remembering one
    // is never awaited and its failure passes in silence.
    virtual QFuture<std::optional<QString>> rememberedTafsirBook()
    {
        return QtFuture::makeReadyFuture(std::optional<QString>());
    }
    virtual void rememberTafsirBook(const QString& book) { Q_UNUSED(book) }
    // The ayahs (surah, ayah in the reader's numbering) of a topic of the topics section, in
    // order; none by default.
    virtual QFuture<QList<QPair<int, int>>> topicAyahs(qint64 topicId)
    {
        Q_UNUSED(topicId)
        return QtFuture::makeReadyFuture(QList<QPair<int, int>>());
    }

    // The registered port. A host that registers none (a test of the tray alone) gets an
    // empty one, never registered, whose every section holds nothing.
    static TrayStudyContent& shared();

signals:
    // The section's source changed: an open tray loads it again.
    void sectionChanged(sq::TraySection section);
};

// The port of a host without study content: every section holds nothing, at once.
class EmptyTrayStudyContent : public TrayStudyContent
{
public:
    using TrayStudyContent::TrayStudyContent;
    QFuture<QVariant> load(TraySection section, const TrayStudyRequest& request) override;
    QFuture<QList<TrayTafsirBook>> tafsirBooks() override;
    QFuture<TrayTafsirPassage> tafsirPassage(const QString& book, const TrayStudyRequest& request) override;
};

} // namespace sq
