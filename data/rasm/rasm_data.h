#pragma once

// The rasm (Quranic spelling) data of the edition: which words of each ayah fall under which
// rule of the packaged book of spelling rules, and in which role. Ayahs are in the edition's
// own numbering throughout; nothing here maps between narrations. Words are numbered from 1 in
// their ayah, as `RasmData::ayahWords` splits its text.

#include "core/json/json_value.h"
#include "core/platform/error.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <optional>

namespace sq {

// A value of the wrong type in the rasm asset's rows, raised from the ayah look-ups; callers
// treat it as no rasm for that card.
class RasmFormatError : public Error
{
public:
    using Error::Error;
    void raise() const override { throw *this; }
    RasmFormatError* clone() const override { return new RasmFormatError(*this); }
};

// One rule of the book; built once at parse time and shared by every entry that names it.
struct RasmRule
{
    QString id;
    QString title;
    QString statement; // cited words stand between "﴿" and "﴾"; empty when absent
    int page = 0;
    int pdfPage = 0; // the printed book pack's page: page + 1 when the asset gives none
    QString explain;
    std::optional<QString> explainException;
    QStringList examples;
    QStringList exceptions;
};

enum class RasmRole { Example, Instance, Exception };

// "e" is an example, "x" an exception, any other code an instance.
RasmRole rasmRoleOf(const QString& code);
// "RasmRole.example", "RasmRole.instance", "RasmRole.exception".
QString rasmRoleName(RasmRole role);

// One rule applied to one word of one ayah.
struct RasmEntry
{
    int word = 0;
    std::shared_ptr<const RasmRule> rule;
    RasmRole role = RasmRole::Instance;
    QString text;
    std::optional<QString> note;

    // The entry's own note; else, for an exception, the rule's exception explanation when it
    // has one; else the rule's explanation.
    QString sentence() const;
};

struct RasmKnownPlace
{
    int surah = 0;
    int ayah = 0;
    int word = 0;
    QString text;

    bool operator==(const RasmKnownPlace&) const = default;
};

// The parsed asset. Ayah rows stay raw until an ayah is asked for, so a look-up builds only
// that ayah's entries; the rules' places are built once, for all rules, on the first request.
class RasmData
{
public:
    // None for a root that is not an object or a "schema" other than 2; throws Error for a
    // missing key or a wrong type in "rules", "ayahs", "version", "source" or "chapters".
    static std::shared_ptr<RasmData> parse(const QString& text);

    const QList<std::shared_ptr<const RasmRule>>& rules() const { return m_rules; }

    // The ayah's entries in asset order (an entry whose rule index is out of range is skipped);
    // throws RasmFormatError for a row element of the wrong type.
    QList<RasmEntry> ofAyah(int surah, int ayah) const;
    QList<RasmEntry> ofWord(int surah, int ayah, int word) const;

    // The places the asset lists for a rule (compared by identity), in mushaf order (surah, then
    // ayah, numerically) and in asset order within an ayah; empty for a rule not of this data.
    // A malformed ayah key is logged once and left out.
    const QList<RasmKnownPlace>& placesOf(const std::shared_ptr<const RasmRule>& rule) const;

    // The words of an ayah text: split at whitespace, without the sign "۞" and without pieces
    // made only of digits (an ayah number, in any of the three digit sets).
    static QStringList ayahWords(const QString& text);

private:
    QList<std::shared_ptr<const RasmRule>> m_rules;
    QHash<QString, JsonValue> m_ayahs; // "surah:ayah" → the raw array of entry arrays
    mutable std::optional<QList<QList<RasmKnownPlace>>> m_places;
};

} // namespace sq
