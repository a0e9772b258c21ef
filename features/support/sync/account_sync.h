#pragma once

// Account sync at start-up (after the first frame): the adapter list is built and the stores
// behind it made sure of, and that is all. Nothing is sent, scheduled or stored: there is no
// sync engine in this program.

#include <QtCore/QFuture>

namespace sq {

// Builds the adapter list (not kept) and makes sure of the shared marks store, the reciters'
// arrangement and the exam store; finished at once. A second call makes only a new list.
QFuture<void> startAccountSync();

} // namespace sq
