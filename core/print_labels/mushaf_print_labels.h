#pragma once

#include "core/print_labels/print_label.h"

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace sq {

class JsonObject;
class JsonValue;

// The printed labels of the edition, loaded from two packaged assets and held for the run:
// the surah names, hizb names, digits and the hizb printed at each page's foot
// ("assets/mushaf_print/sdq_print_labels.json.gz"), and the catchword at each page's foot
// ("assets/mushaf_print/sdq_catchwords.json.gz", on demand). Lookups give none until their
// load has succeeded. `revision` rises by one after each successful load, so views redraw.
//
// A failed load never fails its caller: it logs "mushaf print labels: " (or "mushaf
// catchwords: ") with the error, leaves the tables as they were and is started afresh by the
// next call. One malformed entry rejects its whole asset. UI thread only; decoding runs in
// the "json asset" worker. In QML: the singleton MushafPrintLabels.
class MushafPrintLabels : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    static constexpr auto kLabelsAsset = "assets/mushaf_print/sdq_print_labels.json.gz";
    static constexpr auto kCatchwordsAsset = "assets/mushaf_print/sdq_catchwords.json.gz";

    using LabelTable = QMap<int, PrintLabel>;
    struct Labels
    {
        LabelTable surahs;
        LabelTable hizbs;
        LabelTable digits;
        QList<int> pageHizb;
    };

    static MushafPrintLabels* instance();
    static MushafPrintLabels* create(QQmlEngine*, QJSEngine*);

    // The load of each asset: started once, shared while it runs and after it succeeded.
    static QFuture<void> ensureLoaded();
    static QFuture<void> ensureCatchwords();

    static std::optional<PrintLabel> surah(int number);
    static std::optional<PrintLabel> hizb(int number);
    static std::optional<PrintLabel> catchword(int page);
    static std::optional<PrintLabel> digitLabel(int digit);
    // The hizb printed at the foot of the page; none below page 1 or past the list.
    static std::optional<int> hizbOfPage(int page);

    int revision() const { return m_revision; }

    // The same lookups for views: an invalid label (or undefined) when there is none.
    Q_INVOKABLE sq::PrintLabel surahLabel(int number) const;
    Q_INVOKABLE sq::PrintLabel hizbLabel(int number) const;
    Q_INVOKABLE sq::PrintLabel catchwordLabel(int page) const;
    Q_INVOKABLE sq::PrintLabel digit(int digit) const;
    Q_INVOKABLE QVariant pageHizb(int page) const;

    // The parse steps, run in the worker; JsonFormatError on a malformed asset.
    static Labels parseLabels(const JsonValue& root);
    static LabelTable parseCatchwords(const JsonValue& root);
    // One label table: values that are not objects are skipped, keys must be decimal integers.
    static LabelTable items(const JsonObject& table);

    // For tests: where asset bytes come from (by default the asset bundle), and a fresh start
    // (tables empty, no load stored, revision 0).
    using ByteSource = std::function<QFuture<QByteArray>(const QString& assetKey)>;
    static void setByteSourceForTesting(ByteSource source);
    static void resetForTesting();

signals:
    void revisionChanged();

private:
    MushafPrintLabels();
    void bump();

    int m_revision = 0;
};

} // namespace sq
