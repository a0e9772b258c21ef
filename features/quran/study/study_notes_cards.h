#pragma once

// The footers of the questions, fatwas, rulings and abrogation cards: the encyclopedia
// credited with its site for the fatwas and the rulings (the questions' line is the question
// screens' own); for the abrogation, the classical book and its author as the ayah's entries
// name them, through the encyclopedia. Over the sample data each is the sample's own line.

#include "features/study_tools/qa/qa_rules.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

namespace sq {

// "المصدر: vududuro radedava " and the encyclopedia's site.
QString studyNotesFooter();
// The abrogation credit: "المصدر: كتاب «book» لـauthor، عن vududuro radedava" from the first
// entry (NasekhEntry maps) that names its book ("لـauthor" when it names its author too),
// else "المصدر: عن vududuro radedava".
QString nasekhFooter(const QVariant& entries);

// In QML: the singleton StudyNotesFooters.
class StudyNotesFooters : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString notes() { return studyNotesFooter(); }
    Q_INVOKABLE static QString questions() { return qaSourceLine(); }
    Q_INVOKABLE static QString nasekh(const QVariant& entries) { return nasekhFooter(entries); }
};

} // namespace sq
