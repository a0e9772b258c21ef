#pragma once

// The port through which the tray loads the study content of an ayah: one asynchronous load
// per section, and the library's tafsir books with a book's passage. The study content room
// supplies the real one; until then the stand-in here answers empty at once. Reached through
// the service registry as TrayStudyContent.

#include "features/quran/tray/tray_section.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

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

class TrayStudyContent
{
public:
    virtual ~TrayStudyContent() = default;

    // The section's entries for the ayah (any value the section's cards read; empty when the
    // ayah has none). The tafsir section is loaded through the two calls below instead.
    virtual QFuture<QVariant> load(TraySection section, const TrayStudyRequest& request) = 0;
    // The library's available tafsir books in their order.
    virtual QFuture<QList<TrayTafsirBook>> tafsirBooks() = 0;
    // The passage of the ayah in `book`.
    virtual QFuture<QString> tafsirText(const QString& book, const TrayStudyRequest& request) = 0;

    // The registered port; registers the stand-in first when nothing has.
    static TrayStudyContent& shared();
};

// Answers every load at once with nothing.
class TrayStudyContentStandIn : public TrayStudyContent
{
public:
    QFuture<QVariant> load(TraySection section, const TrayStudyRequest& request) override;
    QFuture<QList<TrayTafsirBook>> tafsirBooks() override;
    QFuture<QString> tafsirText(const QString& book, const TrayStudyRequest& request) override;
};

} // namespace sq
