#pragma once

// What the sayings views show, as QML asks for it (the singleton SayingsViews): a section's
// heading, a saying's paragraph and its notes' lines, the download panel's info and progress
// lines, the list's source line. The sections reach QML as maps ({words, kind, sayings: [{text,
// notes: [{n, text, commentary}]}]}), made by sayingSectionMaps.

#include "data/study_packs/sayings_pack.h"

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

namespace sq {

QVariantList sayingSectionMaps(const QList<SayingSection>& sections);

// "يُنزَّل مرة ويُقرأ دون اتصال", with " · " and the whole mebibytes + " م.ب" for a size above 0.
QString sayingsSizeLine(qint64 bytes);
// Below 0.9: the download's share of its 90 % as a percentage; from 0.9: "يُجهَّز…".
QString sayingsProgressLabel(double progress);
// The sample pack says it is one; the real one names its book and site.
QString sayingsSourceLine(bool sample);

class SayingsViews : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Empty for none.
    Q_INVOKABLE QString heading(const QString& words, const QString& kind) const;
    Q_INVOKABLE QString richText(const QString& text, const QColor& quranColor, const QColor& markerColor,
                                 double scale) const;
    Q_INVOKABLE QString plainText(const QString& text) const;
    // A note map {n, text, commentary}.
    Q_INVOKABLE QString noteLine(const QVariantMap& note) const;
    Q_INVOKABLE QString sizeLine(double bytes) const { return sayingsSizeLine(qint64(bytes)); }
    Q_INVOKABLE QString progressLabel(double progress) const { return sayingsProgressLabel(progress); }
    Q_INVOKABLE QString sourceLine(bool sample) const { return sayingsSourceLine(sample); }
};

} // namespace sq
