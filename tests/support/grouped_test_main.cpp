// The main of a grouped test program: `<program> <test name> [Qt Test arguments...]` runs one
// of the program's test objects, as its own program would; ctest runs each on its own.

#include "tests/support/grouped_test_entries.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {
std::map<std::string, sq::grouped_test::Entry>& entries()
{
    static std::map<std::string, sq::grouped_test::Entry> all;
    return all;
}
bool twoOfAName = false;
}

bool sq::grouped_test::registerEntry(const char* sourceFile, Entry entry)
{
    std::string name(sourceFile);
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    const bool fresh = entries().emplace(name, entry).second;
    if (!fresh) {
        std::fprintf(stderr, "grouped test: two tests are named %s\n", name.c_str());
        twoOfAName = true;
    }
    return fresh;
}

int main(int argc, char** argv)
{
    if (twoOfAName)
        return 2;
    const auto found = argc > 1 ? entries().find(argv[1]) : entries().end();
    if (found == entries().end()) {
        std::fprintf(stderr, "usage: %s <test> [test arguments...]\ntests:", argv[0]);
        for (const auto& [name, entry] : entries())
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    // The test gets the program's name and the arguments after its own name.
    std::vector<char*> args;
    args.push_back(argv[0]);
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    return found->second(argc - 1, args.data());
}
