#pragma once

#include "features/settings/settings_switch_row.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

// The settings page's view of the settings: its switch rows by section, the texts of the rows
// that open other screens, the large title and the support badge. Everything follows the
// settings controller (the registered one unless given) and the shared study text scale.
// The page keeps no state of its own; this only reads and writes through the controller.
class QuranSettingsState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool english READ english WRITE setEnglish NOTIFY englishChanged)
    Q_PROPERTY(QString largeTitle READ largeTitle NOTIFY englishChanged)
    Q_PROPERTY(QList<QObject*> appearanceRows READ appearanceRows CONSTANT)
    Q_PROPERTY(QList<QObject*> readerRows READ readerRows CONSTANT)
    Q_PROPERTY(QList<QObject*> numeralsRows READ numeralsRows CONSTANT)
    Q_PROPERTY(QObject* tasmeeKeepRecordingsRow READ tasmeeKeepRecordingsRow CONSTANT)
    Q_PROPERTY(QString studyTextSizeSubtitle READ studyTextSizeSubtitle NOTIFY studyTextScaleChanged)
    Q_PROPERTY(QString hijriTitle READ hijriTitle NOTIFY hijriChanged)
    Q_PROPERTY(QString hijriSubtitle READ hijriSubtitle NOTIFY hijriChanged)
    // -1 while the support service has no controller (a chevron), else its unread answers.
    Q_PROPERTY(int supportUnread READ supportUnread NOTIFY supportChanged)
    Q_PROPERTY(QString supportUnreadText READ supportUnreadText NOTIFY supportChanged)

public:
    explicit QuranSettingsState(QObject* parent = nullptr);
    // For tests: another controller.
    explicit QuranSettingsState(SettingsController* controller, QObject* parent = nullptr);

    bool english() const { return m_english; }
    void setEnglish(bool english);
    QString largeTitle() const;
    QList<QObject*> appearanceRows() const { return m_appearance; }
    QList<QObject*> readerRows() const { return m_reader; }
    QList<QObject*> numeralsRows() const { return m_numerals; }
    QObject* tasmeeKeepRecordingsRow() const { return m_tasmeeKeep; }
    QString studyTextSizeSubtitle() const;
    QString hijriTitle() const;
    QString hijriSubtitle() const;
    int supportUnread() const { return m_supportUnread; }
    QString supportUnreadText() const;

    // A switch row by its id (a preference key), or null.
    SettingsSwitchRow* row(const QString& id) const;
    // Reads the support controller's count again (none: -1).
    Q_INVOKABLE void refreshSupport();
    // The support count to show (none: no controller); public for tests.
    void setSupportUnread(std::optional<int> unread);
    Q_INVOKABLE void showSupportUnread(int unread) { setSupportUnread(unread < 0 ? std::nullopt : std::optional<int>(unread)); }

signals:
    void englishChanged();
    void studyTextScaleChanged();
    void hijriChanged();
    void supportChanged();

private slots:
    void onSettingsChanged();

private:
    void attach();

    QPointer<SettingsController> m_controller;
    bool m_english = false;
    QList<QObject*> m_appearance;
    QList<QObject*> m_reader;
    QList<QObject*> m_numerals;
    SettingsSwitchRow* m_tasmeeKeep = nullptr;
    QList<SettingsSwitchRow*> m_rows;
    int m_supportUnread = -1;
};

} // namespace sq
