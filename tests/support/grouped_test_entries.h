// The registry of a grouped test program's test objects (see grouped_test.h), without Qt, so
// the program's main compiles on its own in a moment.
#pragma once

namespace sq::grouped_test {
using Entry = int (*)(int argc, char** argv);
// Registers <entry> under the base name of <sourceFile> (tst_x for .../tst_x.cpp).
bool registerEntry(const char* sourceFile, Entry entry);
}
