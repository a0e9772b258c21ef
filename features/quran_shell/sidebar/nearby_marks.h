#pragma once

#include "data/quran_notes/ayah_mark.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace sq {

class QuranController;

// A mark with the printed page on which its ayah starts (0: the geometry has none).
struct NearbyMark
{
    AyahMark mark;
    int page = 0;
    bool operator==(const NearbyMark&) const = default;
};

// The sidebar's nearby marks: the user's marks with their start pages, loaded again on every
// change of the marks store, and the three nearest the reader's page chosen again on every
// page turn without reloading. Of overlapping loads only the newest applies. QML:
// NearbyMarks.
class NearbyMarks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool showsLink READ showsLink NOTIFY changed)
    Q_PROPERTY(QString linkText READ linkText NOTIFY changed)
    Q_PROPERTY(bool showsHint READ showsHint NOTIFY changed)

public:
    static constexpr int kShown = 3;

    // Every mark, most recently changed first, each with its start page.
    using Loader = std::function<QFuture<QList<NearbyMark>>()>;

    // Over the shared marks store and the registered reader controller; follows both.
    explicit NearbyMarks(QObject* parent = nullptr);
    // Over the given loader and controller (null: none); follows the controller's page only.
    NearbyMarks(Loader loader, QuranController* controller, QObject* parent = nullptr);

    // The three marks nearest the page (ties and then the order of the result by surah and
    // ayah); a mark without a page counts as `page` away.
    static QList<NearbyMark> nearest(QList<NearbyMark> marks, int page);
    // "الكل (n)", n through the numerals formatter.
    static QString linkTextFor(int count);
    // "<surah> · آية <n>" and " · ص <page>" when the page is known.
    static QString titleFor(const QString& surahName, const NearbyMark& mark);

    bool loaded() const { return m_marks.has_value(); }
    int count() const { return m_marks ? int(m_marks->size()) : 0; }
    QVariantList rows() const;
    bool showsLink() const { return count() > kShown; }
    QString linkText() const { return linkTextFor(count()); }
    bool showsHint() const { return loaded() && count() == 0; }
    // The reader's page (1 without a controller).
    int currentPage() const;
    QList<NearbyMark> shown() const { return nearest(m_marks.value_or(QList<NearbyMark>()), currentPage()); }

    Q_INVOKABLE void reload();
    // Opens the shown row's ayah; opened() follows whatever the jump answers.
    Q_INVOKABLE void open(int row);

signals:
    void changed();
    void opened();

private:
    QString surahNameOf(int surah) const;
    QVariantList rowsOf(const QList<NearbyMark>& marks) const;

    Loader m_loader;
    QPointer<QuranController> m_controller;
    std::optional<QList<NearbyMark>> m_marks;
    quint64 m_generation = 0;
};

} // namespace sq
