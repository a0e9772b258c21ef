#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace sq {

// The encyclopedia's test screens in test mode (QML singleton MawsuahGallery): SQ_GALLERY=mawsuah
// the sections screen (SQ_GALLERY_QUERY typed into its search), SQ_GALLERY=mawsuah_topics the
// topics of the section SQ_GALLERY_SECTION (its place, 0 when not given),
// SQ_GALLERY=mawsuah_article the encyclopedia's topic SQ_GALLERY_TOPIC (1 when not given) at its
// level-1 heading SQ_GALLERY_HEADING; SQ_GALLERY_DARK=1 the dark palette. Outside test mode it
// reads nothing.
class MawsuahGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString screen READ screen CONSTANT)
    Q_PROPERTY(QString query READ query CONSTANT)
    Q_PROPERTY(int sectionIndex READ sectionIndex CONSTANT)
    Q_PROPERTY(int topic READ topic CONSTANT)
    Q_PROPERTY(int headingIndex READ headingIndex CONSTANT)

public:
    using QObject::QObject;

    // The palette the environment names.
    static void prepare();

    QString screen() const;
    QString query() const;
    int sectionIndex() const;
    int topic() const;
    int headingIndex() const;
};

} // namespace sq
