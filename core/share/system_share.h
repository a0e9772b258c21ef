#pragma once

// The door of sharing with other programs: the SystemShare port (files and text handed to the
// system), the layer that stands in on this desktop (DesktopSystemShare), a recording double
// for tests, and the clipboard (ClipboardPort).
//
// No system share sheet exists on this desktop, so DesktopSystemShare keeps what is shared:
// files are copied into the downloads folder under free names (a taken name gets "-2", "-3"…,
// nothing is overwritten) and that folder is opened; text goes to the clipboard. It reports
// what it saved, and the caller tells the user where (savedToastText). In test mode it opens
// nothing and logs "share: saved <names>".

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

// One file handed to the share: its path (the caller deletes it once the share is done) and
// its MIME type.
struct ShareEntry
{
    QString path;
    QString mimeType;
};

// What a share did that the user should hear of: the names it saved (in the downloads folder)
// and whether the text went to the clipboard.
struct ShareReport
{
    QStringList savedNames;
    QString savedFolder;
    bool copiedText = false;
};

class SystemShare
{
public:
    virtual ~SystemShare() = default;

    // Finishes when the share is done; fails when the files cannot be handed over. `anchor`
    // is where a platform sheet would point (window coordinates).
    virtual QFuture<ShareReport> shareFiles(const QList<ShareEntry>& entries, const QString& text,
                                            const QString& subject, std::optional<QRectF> anchor) = 0;
    virtual QFuture<ShareReport> shareText(const QString& text, const QString& subject, std::optional<QRectF> anchor) = 0;

    // The process's share: DesktopSystemShare unless a test installed another.
    static SystemShare& current();
    // Installs `share` (null: the desktop one again) and returns the one it replaced.
    static std::unique_ptr<SystemShare> install(std::unique_ptr<SystemShare> share);
};

class DesktopSystemShare final : public SystemShare
{
public:
    QFuture<ShareReport> shareFiles(const QList<ShareEntry>& entries, const QString& text, const QString& subject,
                                    std::optional<QRectF> anchor) override;
    QFuture<ShareReport> shareText(const QString& text, const QString& subject, std::optional<QRectF> anchor) override;

    // Copies the files into `folder` under free names, in order; a file that cannot be copied
    // fails the whole share after removing the copies already made. Returns the names used.
    static QStringList saveInto(const QList<ShareEntry>& entries, const QString& folder);
    // The first of "name.ext", "name-2.ext", "name-3.ext"… that `taken` refuses.
    static QString freeName(const QString& name, const std::function<bool(const QString&)>& taken);
};

// Records every share; fails when told to. Files are read when shared (the caller deletes them
// right after).
class RecordingSystemShare final : public SystemShare
{
public:
    struct FileShare
    {
        QList<ShareEntry> entries;
        QList<QByteArray> contents;
        QString text;
        QString subject;
        std::optional<QRectF> anchor;
    };
    struct TextShare
    {
        QString text;
        QString subject;
        std::optional<QRectF> anchor;
    };

    QFuture<ShareReport> shareFiles(const QList<ShareEntry>& entries, const QString& text, const QString& subject,
                                    std::optional<QRectF> anchor) override;
    QFuture<ShareReport> shareText(const QString& text, const QString& subject, std::optional<QRectF> anchor) override;

    QList<FileShare> files;
    QList<TextShare> texts;
    // The next shares fail with this text (empty: they succeed).
    QString failWith;
    // Reported on success, as the desktop layer would: every entry's file name saved.
    bool reportSaved = true;
};

// "حُفظ الملف في مجلد التنزيلات" for one saved file, "حُفظت الملفات في مجلد التنزيلات" for
// several; empty when nothing was saved.
QString savedToastText(const ShareReport& report);

// The system clipboard; tests receive the texts instead.
class ClipboardPort
{
public:
    static void setText(const QString& text);
    // Tests receive the texts instead of the system clipboard; empty restores it.
    static void install(std::function<void(const QString&)> sink);
};

} // namespace sq
