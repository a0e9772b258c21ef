/*
 * Shows, as lines of text, what the tray's study sections and two study databases return for one
 * ayah. prepare() sets up the services, and start() then puts a placeholder line in place for each
 * load before launching it. Results arrive asynchronously, and each one overwrites its own line
 * and rebuilds the full list. The lines are grouped as heading, sections, databases, whatever
 * order the loads finish in.
 */
#include "features/quran/study/study_console_gallery.h"

#include "core/ayah_numbering/ayah_numbering.h"
#include "core/platform/error.h"
#include "core/platform/test_mode.h"
#include "core/registry/service_registry.h"
#include "data/study/study_database.h"
#include "data/study_packs/study_pack.h"
#include "features/quran/study/study_services.h"
#include "features/quran/tray/tray_study_content.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QPointer>

namespace sq {

namespace {

// Missing and null values read "none", and strings stay as they are. Lists and maps become compact
// JSON, which adds no line breaks of its own.
QString valueText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("none");
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    const QJsonDocument json = value.typeId() == QMetaType::QVariantList
                                   ? QJsonDocument::fromVariant(value)
                                   : QJsonDocument::fromVariant(QVariantMap(value.toMap()));
    return QString::fromUtf8(json.toJson(QJsonDocument::Compact));
}

QString databaseLine(StudyDatabase& db, const std::optional<Database>& opened)
{
    const PackagedDatabase& packaged = db.packaged();
    const QString path = db.filePath();
    QString line = packaged.fileName + QStringLiteral(": ") + studyDatabaseStateName(db.state());
    if (!path.isEmpty()) {
        const QFileInfo file(path);
        // The marker is looked for in the database file's own directory.
        const bool marker = QFileInfo::exists(file.dir().filePath(packaged.markerName));
        line += QStringLiteral(" · file ") + path + QStringLiteral(" (%1 bytes)").arg(file.size())
                + QStringLiteral(" · marker ") + packaged.markerName + (marker ? QStringLiteral(" present") : QStringLiteral(" missing"));
    }
    if (!opened)
        line += QStringLiteral(" · no handle");
    return line;
}

} // namespace

StudyConsoleGallery::StudyConsoleGallery(QObject* parent)
    : QObject(parent)
{
    // The environment can choose the ayah only in test mode; otherwise, or when the variable is
    // empty, the default below applies.
    m_ayah = isTestMode() ? qEnvironmentVariable("SQ_GALLERY_AYAH") : QString();
    if (m_ayah.isEmpty())
        m_ayah = QStringLiteral("2:196");
}

// A content host that is already valid is kept; the environment variable only fills in when there
// is none.
void StudyConsoleGallery::prepare()
{
    // The test screens run without the app's binding: the study packs take the content
    // service scripts/run exports.
    if (!studyPackContentHost().isValid() && !qEnvironmentVariableIsEmpty("SQ_CONTENT_SERVER"))
        setStudyPackContentHost(QUrl(qEnvironmentVariable("SQ_CONTENT_SERVER")));
    registerStudyServices(ServiceRegistry::global());
}

void StudyConsoleGallery::start()
{
    // A second run would append every line again and start the loads twice.
    if (m_started)
        return;
    m_started = true;
    TrayStudyContent& content = m_content ? *m_content : TrayStudyContent::shared();
    // The text is split at the colon: "2:196" gives surah 2 and ayah 196.
    const int surah = m_ayah.section(u':', 0, 0).toInt();
    const int ayah = m_ayah.section(u':', 1, 1).toInt();
    const TrayStudyRequest request{surah, ayah, tafsirAyahNumbersForQalun(surah, ayah)};
    for (TraySection section : kTraySections) {
        if (section == TraySection::Tafsir)
            continue;
        // The line's position is captured, not looked up later, because loads may finish in any
        // order. The placeholder is appended before the load starts, so the slot exists even if
        // the result is ready at once.
        const int index = int(m_sectionLines.size());
        m_sectionLines << traySectionName(section) + QStringLiteral(": loading");
        ++m_pending;
        // Passing `this` as context runs the continuation in this object's thread and drops it if
        // the object is destroyed first. Taking the QFuture instead of its value lets a failed
        // load reach the handler: result() rethrows the exception, which becomes a "failed" line.
        content.load(section, request).then(this, [this, section, index](QFuture<QVariant> done) {
            QString line = traySectionName(section) + QStringLiteral(": ");
            try {
                line += valueText(done.result());
            } catch (...) {
                line += QStringLiteral("failed: ") + exceptionText(std::current_exception());
            }
            m_sectionLines[index] = line;
            --m_pending;
            rebuild();
        });
    }
    StudyDatabase* databases[] = {&VererivoruDb::instance(), &IrabClassicDb::instance()};
    for (StudyDatabase* db : databases) {
        const int index = int(m_databaseLines.size());
        m_databaseLines << db->packaged().fileName + QStringLiteral(": opening");
        ++m_pending;
        db->database().then(this, [this, db, index](const std::optional<Database>& opened) {
            m_databaseLines[index] = databaseLine(*db, opened);
            --m_pending;
            rebuild();
        });
    }
    // Publishes the placeholders at once, without waiting for the first result.
    rebuild();
}

void StudyConsoleGallery::rebuild()
{
    // The heading pairs the chosen ayah with the numbers from tafsirAyahNumbersForQalun, joined by
    // commas because there can be several. The list is built afresh on each call, so it always
    // reflects the current section and database lines.
    m_lines = QStringList{QStringLiteral("الآية ") + m_ayah + QStringLiteral(" · مصحف حفص: ")
                          + QString::number(m_ayah.section(u':', 0, 0).toInt()) + u':'
                          + [this] {
                                QStringList numbers;
                                for (int n : tafsirAyahNumbersForQalun(m_ayah.section(u':', 0, 0).toInt(),
                                                                        m_ayah.section(u':', 1, 1).toInt()))
                                    numbers << QString::number(n);
                                return numbers.join(u',');
                            }()}
              + m_sectionLines + m_databaseLines;
    emit linesChanged();
}

} // namespace sq
