#pragma once

// The study data's test screen (SQ_GALLERY=study in test mode): for the ayah SQ_GALLERY_AYAH
// ("2:196"), each tray section's state and value as the study port answers it, and each
// study database's working copy, marker and state, as lines of text.

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

namespace sq {

class TrayStudyContent;

class StudyConsoleGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString ayah READ ayah CONSTANT)
    Q_PROPERTY(QStringList lines READ lines NOTIFY linesChanged)
    Q_PROPERTY(bool done READ done NOTIFY linesChanged)

public:
    // `content` null: the registered port.
    explicit StudyConsoleGallery(QObject* parent = nullptr);

    // Registers the study services where missing (the root view's binding is not run).
    static void prepare();

    QString ayah() const { return m_ayah; }
    QStringList lines() const { return m_lines; }
    bool done() const { return m_pending == 0 && m_started; }
    Q_INVOKABLE void start();
    // For tests: the port to ask.
    void setContent(TrayStudyContent* content) { m_content = content; }

signals:
    void linesChanged();

private:
    void rebuild();

    QString m_ayah;
    TrayStudyContent* m_content = nullptr;
    bool m_started = false;
    int m_pending = 0;
    QStringList m_sectionLines;
    QStringList m_databaseLines;
    QStringList m_lines;
};

} // namespace sq
