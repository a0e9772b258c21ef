#pragma once

#include <QtCore/QObject>
#include <QtQml/QJSValue>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <functional>

namespace sq {

struct ReaderMenuEffect;

// The reader's five operations the menu commands call.
struct ReaderMenuOperations
{
    std::function<void(int page)> jumpToPage;
    std::function<void()> openAudioDownloads;
    std::function<void()> openSearch;
    std::function<void()> reciteHere;
    std::function<void()> reloadBookmarks;
};

// One dispatch of a menu command: `run(context, id)` looks the id up in the command table
// (`readerMenuEffectFor`) and performs its effect at once: one of the reader's operations, a
// screen pushed over the shell (given the operations it needs), a browse feature at the
// reader's surah, the recitation check's toast, the vocabulary round or a support action. An
// id that is no command does nothing. In QML: ReaderMenuActions { jumpToPage: page => ...;
// openAudioDownloads: ...; openSearch: ...; reciteHere: ...; reloadBookmarks: ... }.
class ReaderMenuActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QJSValue jumpToPage READ jumpToPage WRITE setJumpToPage NOTIFY operationsChanged)
    Q_PROPERTY(QJSValue openAudioDownloads READ openAudioDownloads WRITE setOpenAudioDownloads NOTIFY operationsChanged)
    Q_PROPERTY(QJSValue openSearch READ openSearch WRITE setOpenSearch NOTIFY operationsChanged)
    Q_PROPERTY(QJSValue reciteHere READ reciteHere WRITE setReciteHere NOTIFY operationsChanged)
    Q_PROPERTY(QJSValue reloadBookmarks READ reloadBookmarks WRITE setReloadBookmarks NOTIFY operationsChanged)

public:
    explicit ReaderMenuActions(QObject* parent = nullptr);
    // C++ callers (and tests) hand the operations in directly; they take precedence.
    explicit ReaderMenuActions(ReaderMenuOperations operations, QObject* parent = nullptr);

    Q_INVOKABLE void run(QQuickItem* context, const QString& id);

    QJSValue jumpToPage() const { return m_jumpToPage; }
    void setJumpToPage(const QJSValue& f) { m_jumpToPage = f; emit operationsChanged(); }
    QJSValue openAudioDownloads() const { return m_openAudioDownloads; }
    void setOpenAudioDownloads(const QJSValue& f) { m_openAudioDownloads = f; emit operationsChanged(); }
    QJSValue openSearch() const { return m_openSearch; }
    void setOpenSearch(const QJSValue& f) { m_openSearch = f; emit operationsChanged(); }
    QJSValue reciteHere() const { return m_reciteHere; }
    void setReciteHere(const QJSValue& f) { m_reciteHere = f; emit operationsChanged(); }
    QJSValue reloadBookmarks() const { return m_reloadBookmarks; }
    void setReloadBookmarks(const QJSValue& f) { m_reloadBookmarks = f; emit operationsChanged(); }

    // What the "غريب القرآن" row opens; its room hands it in at start. Until then the row
    // does nothing (a log line).
    using VocabOpener = std::function<void(QQuickItem* context)>;
    static void setVocabOpener(VocabOpener opener);

signals:
    void operationsChanged();

private:
    void perform(const ReaderMenuEffect& effect, QQuickItem* context);
    void callOperation(const QString& name);

    ReaderMenuOperations m_operations;
    QJSValue m_jumpToPage;
    QJSValue m_openAudioDownloads;
    QJSValue m_openSearch;
    QJSValue m_reciteHere;
    QJSValue m_reloadBookmarks;
};

} // namespace sq
