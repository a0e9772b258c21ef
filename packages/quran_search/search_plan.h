#pragma once

// One line of the universal search prepared once: the page it may name, the whole query and its
// words normalised for comparing names, the tolerant Quran query, and whether it asks for a
// reciter. Pure and thread-safe.

#include "packages/quran_search/quran_query.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace sq {

struct PageQuery
{
    int page = 0;          // 1 to 9999
    bool isExplicit = false; // a page word or abbreviation stood before the number

    friend bool operator==(const PageQuery&, const PageQuery&) = default;
    // "PageQuery(12, explicit: true)"
    QString toString() const;
};

struct SearchQueryPlan
{
    QString normalized;            // the whole query through the Arabic search normaliser
    std::optional<QuranQuery> quran; // when the raw query is a searchable Quran query
    QList<QStringList> tokens;     // per word of the query: its normalised variants (one or two)
    bool reciterIntent = false;    // the query held a reciter word
};

// Arabic-Indic and extended Arabic-Indic digits written as Western digits.
QString westernDigits(const QString& text);
// "12", "p. 12", "PG 12", "ص.12", "الصفحة ١٢" (case ignored); none for 0 or more than 4 digits.
std::optional<PageQuery> parsePageQuery(const QString& text);

SearchQueryPlan planSearchQuery(const QString& query);
bool isSearchablePlan(const SearchQueryPlan& plan);
// A page query, a searchable Quran query, two normalised units or one digit; never a single
// letter, marks or whitespace alone.
bool isSearchableInput(const QString& text);

} // namespace sq
