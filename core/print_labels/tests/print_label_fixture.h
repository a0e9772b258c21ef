#pragma once

// Label assets for tests, traced from an installed Arabic font the way the print's labels
// are: 188 label units to the em, y down, baseline at 0, in the labels' path language.

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QString>

namespace sq::testing {

// The outline of text as path data (M, L, C, Z), and its bounds as "b".
QByteArray labelJsonOf(const QString& text);

// A gzip labels asset: the 114 surah names, 60 hizbs, the ten digits and pageHizb for
// `pages` pages.
QByteArray printLabelsAsset(int pages = 20);
// A gzip catchwords asset for pages 1..pages - 1.
QByteArray catchwordsAsset(int pages = 20);

// What MushafPrintLabels::setByteSourceForTesting takes: the two assets above by key.
QFuture<QByteArray> printLabelAssetBytes(const QString& assetKey);

// gzip of raw bytes (the assets' compression).
QByteArray gzipped(const QByteArray& bytes);

} // namespace sq::testing
