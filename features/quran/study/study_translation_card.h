#pragma once

// What the translation card reads of the translation repository at each build and tap (never
// stored in the tray): the source line's name, the text's direction, the reader's subtitle
// and its one section; and its chooser, the library's translation packs.

#include "data/study/quran_translation_repository.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

// The reader's one section: the text (empty for none), no heading, the source's name (none
// without a meta), right to left for a right-to-left pack.
QVariantMap translationReaderSection(const QString& text, const std::optional<TranslationMeta>& meta, bool rtl);
// The meta's name, else "English" (the built-in translation before its first read).
QString translationReaderSubtitle(const std::optional<TranslationMeta>& meta);

class StudyTranslationSource : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Moves with the chosen translation.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    explicit StudyTranslationSource(QObject* parent = nullptr);

    int revision() const { return m_revision; }
    // {source (the meta's name, empty without one), rtl, subtitle}, as the repository holds
    // them now.
    Q_INVOKABLE QVariantMap info() const;
    Q_INVOKABLE QVariantList readerSections(const QString& text) const;
    // The library's packs of translations over the shell.
    Q_INVOKABLE bool openPacks(QObject* context) const;

signals:
    void revisionChanged();

private:
    QPointer<QuranTranslationRepository> m_repository;
    int m_revision = 0;
};

} // namespace sq
