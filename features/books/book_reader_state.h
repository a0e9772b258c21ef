#pragma once

// The printed book reader's decisions: the manifest, the start page (the one asked for, else
// the one last shown under "book_last_page:<id>", else 1, kept within the book), the page
// labels ("ص" and the folio, or "الغلاف"), the jump to a printed number (Western or
// Arabic-Indic digits; a folio printed nowhere goes to the page after that number), the
// contents read from the book's own contents pages with the section of the current page,
// and the last page stored on every change.

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

struct BookManifest;
class BookPack;
class PreferenceStore;

class BookReaderState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // 0: none asked for.
    Q_PROPERTY(int requestedPage READ requestedPage WRITE setRequestedPage NOTIFY requestedPageChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loaded)
    Q_PROPERTY(bool available READ available NOTIFY loaded)
    Q_PROPERTY(int startPage READ startPage NOTIFY loaded)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY loaded)
    Q_PROPERTY(double pageWidth READ pageWidth NOTIFY loaded)
    Q_PROPERTY(double pageHeight READ pageHeight NOTIFY loaded)
    Q_PROPERTY(QString title READ title NOTIFY loaded)
    Q_PROPERTY(QString author READ author NOTIFY loaded)
    Q_PROPERTY(int firstFolio READ firstFolio NOTIFY loaded)
    Q_PROPERTY(int lastFolio READ lastFolio NOTIFY loaded)
    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY currentPageChanged)
    Q_PROPERTY(QString pageLabel READ pageLabel NOTIFY currentPageChanged)
    // The line boxes are loaded (the contents' rows can be cut out).
    Q_PROPERTY(bool boxesReady READ boxesReady NOTIFY boxesReadyChanged)

public:
    static inline const QString kLastPageKey = QStringLiteral("book_last_page:");

    explicit BookReaderState(QObject* parent = nullptr);
    ~BookReaderState() override;

    int requestedPage() const { return m_requested; }
    void setRequestedPage(int page);
    bool loading() const { return m_loading; }
    bool available() const;
    int startPage() const { return m_start; }
    int pageCount() const;
    double pageWidth() const;
    double pageHeight() const;
    QString title() const;
    QString author() const;
    int firstFolio() const;
    int lastFolio() const;
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    QString pageLabel() const { return labelOf(m_current); }
    bool boxesReady() const { return m_boxesReady; }

    // Reads the manifest and settles the start page.
    Q_INVOKABLE void start();
    Q_INVOKABLE QString labelOf(int page) const;
    // The page for a typed printed number, 0 when it is not a number between the first and
    // the last folio (the dialog then stays open).
    Q_INVOKABLE int jumpTarget(const QString& typed) const;
    // The page a folio leads to: the page printing it, else the page after that number.
    Q_INVOKABLE int pageForFolio(int folio) const;
    // The contents: {title, folio, page, line, indented, target, label}.
    Q_INVOKABLE QVariantList contents() const;
    // The row of the section the current page is in, -1 when none.
    Q_INVOKABLE int currentSection() const;
    // A printed line's box in art units; empty when it has none (or before the boxes load).
    Q_INVOKABLE QRectF lineBox(int page, int line) const;

    // The pack and the preference store (tests); the shared ones otherwise.
    void setPortsForTesting(BookPack* pack, PreferenceStore* prefs);

signals:
    void requestedPageChanged();
    void loaded();
    void currentPageChanged();
    void boxesReadyChanged();

private:
    BookPack& pack() const;
    PreferenceStore& prefs() const;

    int m_requested = 0;
    bool m_loading = true;
    int m_start = 1;
    int m_current = 1;
    bool m_boxesReady = false;
    std::unique_ptr<BookManifest> m_manifest;
    BookPack* m_pack = nullptr;
    PreferenceStore* m_prefs = nullptr;
};

} // namespace sq
