#pragma once

// The mark sheet's rules: the existing mark (or none), the chosen colour and the note, the
// busy flag of a save, and what saving and deleting write and answer. The sheet's view binds
// these and closes itself on `finished`. UI thread only.

#include "core/kit/toast_queue.h"
#include "data/quran_notes/ayah_mark.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <functional>
#include <optional>

namespace sq {

class QuranNotesRepository;

class MarkSheetState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int surah READ surah NOTIFY openedChanged)
    Q_PROPERTY(int ayah READ ayah NOTIFY openedChanged)
    Q_PROPERTY(QString title READ title NOTIFY openedChanged)
    Q_PROPERTY(QString ayahText READ ayahText NOTIFY openedChanged)
    Q_PROPERTY(bool hasMark READ hasMark NOTIFY openedChanged)
    Q_PROPERTY(int colour READ colour NOTIFY colourChanged)
    Q_PROPERTY(QColor solid READ solid NOTIFY colourChanged)
    Q_PROPERTY(QColor wash READ wash NOTIFY colourChanged)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY openedChanged)
    // The six swatches: {index, name, solid, wash}.
    Q_PROPERTY(QVariantList swatches READ swatches CONSTANT)
    // Where the failure toasts are shown (the sheet's body).
    Q_PROPERTY(QQuickItem* context READ context WRITE setContext NOTIFY contextChanged)

public:
    static QString saveFailedToast() { return QStringLiteral("تعذّر حفظ العلامة"); }
    static QString deleteFailedToast() { return QStringLiteral("تعذّر حذف العلامة"); }

    struct Ports
    {
        std::function<QuranNotesRepository&()> notes;
        std::function<void(QQuickItem* context, const ToastRequest&)> toast;
    };

    // Over the shared notes store, toasts through AppToast.
    explicit MarkSheetState(QObject* parent = nullptr);
    MarkSheetState(Ports ports, QObject* parent = nullptr);

    // The sheet's inputs; the colour and note start from the mark (gold and "" without one).
    void open(int surah, int ayah, const QString& title, const QString& text, const std::optional<AyahMark>& existing);
    // The same from QML: `mark` is {colour, note} or null.
    Q_INVOKABLE void openFrom(const QVariantMap& request);
    // The request a QML sheet takes: surah, ayah, title, text and the mark (null without one).
    static QVariantMap requestOf(int surah, int ayah, const QString& title, const QString& text,
                                 const std::optional<AyahMark>& existing);

    int surah() const { return m_surah; }
    int ayah() const { return m_ayah; }
    QString title() const { return m_title; }
    QString ayahText() const { return m_text; }
    bool hasMark() const { return m_existing.has_value(); }
    const std::optional<AyahMark>& existing() const { return m_existing; }
    int colour() const { return m_colour; }
    QColor solid() const;
    QColor wash() const;
    QString note() const { return m_note; }
    void setNote(const QString& note);
    bool busy() const { return m_busy; }
    QString saveLabel() const;
    static QVariantList swatches();
    QQuickItem* context() const { return m_context; }
    void setContext(QQuickItem* context);

    // A swatch's tap: a selection click, and the colour becomes the index (0..5).
    Q_INVOKABLE void pick(int index);
    // Writes the colour and note; `finished(true)` once written. A failed write clears busy,
    // keeps the sheet and says so, so a retry works.
    Q_INVOKABLE void save();
    // Deletes the mark; `finished(true)` once deleted, a toast on failure.
    Q_INVOKABLE void remove();

signals:
    void openedChanged();
    void colourChanged();
    void noteChanged();
    void busyChanged();
    void contextChanged();
    // The sheet closes with this value.
    void finished(bool changed);

private:
    void setBusy(bool busy);
    void toast(const QString& message);

    Ports m_ports;
    int m_surah = 0;
    int m_ayah = 0;
    QString m_title;
    QString m_text;
    std::optional<AyahMark> m_existing;
    int m_colour = 0;
    QString m_note;
    bool m_busy = false;
    bool m_deleting = false;
    QPointer<QQuickItem> m_context;
};

} // namespace sq
