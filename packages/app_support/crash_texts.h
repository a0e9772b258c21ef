#pragma once

// The texts of a crash report: the error's type and message, its trimmed stack, a fingerprint
// that groups recurrences of one crash and a stack signature that recognises repeats within a
// launch. Pure functions; they also take personal data out before anything is stored or sent
// (Arabic text, e-mail addresses, tokens, queries, user names in home paths, long ids and
// numbers, long quoted texts).
//
// Frame lines are "#N <what> (package:<room>/<file>:<line>:<col>)"; a platform backtrace gives
// raw "#N abs 0x…" lines, kept as they are so their addresses survive.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace sq {

// An error as a hook caught it: a thrown object (its run-time type's name and its text), or an
// error that arrived as text alone (a view's error, a critical log line).
struct CaughtError
{
    std::optional<QString> typeName; // none: the error came as text
    std::optional<QString> text;     // none: its text form could not be made
};

// The rooms whose frames count as the program's own ("package:<room>/…").
const QStringList& ownCrashPackages();

// At most 80 characters: the leading name of a text error ("TypeError: …", "Name (…"), else
// "UncaughtError"; a thrown object's type name kept to [A-Za-z0-9_$<>,.? ], else "Error".
QString crashType(const CaughtError& error);
// The first non-empty line of the scrubbed text, at most 300 characters (299 and "…"). Only
// the first 64 KiB of a text are looked at: a huge error costs no more than that.
QString crashMessage(const CaughtError& error);
QString scrubCrashText(const QString& text);
// Frame lines only, scrubbed but the raw ones, at most 300 characters each, 40 lines and 8192
// characters in all.
QString trimCrashStack(const QString& stack);
// The normalised frames of the own rooms, in stack order.
QStringList ownFrames(const QString& stack);
// 16 hexadecimal digits over the type and the first five own frames (any frames when none is
// ours; the message with its digits as "#" when there are no frames at all).
QString crashFingerprint(const QString& type, const QString& stack, const QString& message);
// 16 hexadecimal digits over the first eight frames; empty when there are none.
QString crashStackSignature(const QString& stack);
// Two 32-bit FNV-1a hashes of the UTF-8 bytes side by side, from 0x811c9dc5 and 0x050c5d1f.
QString fnvHex(const QString& text);

} // namespace sq
