// The main of a grouped test program: `<program> <test>[,<test>...] [Qt Test arguments...]`
// runs the named test objects one after another in this process, each as its own program
// would (its own application object, the same arguments). ctest runs most of a program's
// tests so, in one process (cmake/SqBuildSpeed.cmake).

#include "tests/support/grouped_test_entries.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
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

std::vector<std::string> namesIn(const char* list)
{
    std::vector<std::string> names;
    std::string name;
    for (const char* c = list;; ++c) {
        if (*c == ',' || *c == '\0') {
            names.push_back(name);
            name.clear();
            if (*c == '\0')
                break;
        } else {
            name += *c;
        }
    }
    return names;
}

// Qt Test puts its crash handler on the fatal signals in each run and leaves it there, saving
// what was there before as the one to hand the signal on to. From the second run on that is its
// own handler: a fatal signal later in the process (a sanitizer's abort at exit, say) went from
// the handler to itself for ever, and the program hung until ctest's limit. Each run gets the
// process's own handlers back when it ends. SIGPIPE is left as the run leaves it: Qt's networking
// ignores it once a process, and a write to a closed socket in a later run would kill it.
#ifndef _WIN32
class FatalSignalHandlers
{
public:
    FatalSignalHandlers()
    {
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            sigaction(kSignals[i], nullptr, &m_saved[i]);
    }
    ~FatalSignalHandlers()
    {
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            sigaction(kSignals[i], &m_saved[i], nullptr);
    }
    FatalSignalHandlers(const FatalSignalHandlers&) = delete;
    FatalSignalHandlers& operator=(const FatalSignalHandlers&) = delete;

private:
    static constexpr int kSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT,
                                       SIGBUS, SIGFPE, SIGSEGV, SIGTERM, SIGXCPU, SIGXFSZ};
    struct sigaction m_saved[std::size(kSignals)] = {};
};
#else
struct FatalSignalHandlers
{
};
#endif

int usage(const char* program)
{
    std::fprintf(stderr, "usage: %s <test>[,<test>...] [test arguments...]\ntests:", program);
    for (const auto& [name, entry] : entries())
        std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}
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
    if (argc < 2)
        return usage(argv[0]);
    const std::vector<std::string> names = namesIn(argv[1]);
    std::vector<sq::grouped_test::Entry> chosen;
    for (const auto& name : names) {
        const auto found = entries().find(name);
        if (found == entries().end()) {
            std::fprintf(stderr, "grouped test: no test is named \"%s\"\n", name.c_str());
            return usage(argv[0]);
        }
        chosen.push_back(found->second);
    }
    // Each test gets the program's name and the arguments after the names, copied afresh: an
    // application object takes out the arguments it reads.
    std::vector<std::string> failed;
    int status = 0;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        std::vector<std::string> copies(argv, argv + argc);
        copies.erase(copies.begin() + 1);
        std::vector<char*> args;
        for (auto& copy : copies)
            args.push_back(copy.data());
        args.push_back(nullptr);
        int result = 0;
        {
            const FatalSignalHandlers handlers;
            result = chosen[i](static_cast<int>(copies.size()), args.data());
        }
        if (result != 0) {
            failed.push_back(names[i]);
            status = result;
        }
        std::fflush(stdout);
    }
    if (chosen.size() > 1) {
        if (failed.empty()) {
            std::fprintf(stderr, "grouped test: all %zu tests passed\n", chosen.size());
        } else {
            std::string list;
            for (const auto& name : failed)
                list += " " + name;
            std::fprintf(stderr, "grouped test: %zu of %zu tests failed:%s\n", failed.size(), chosen.size(), list.c_str());
            status = 1;
        }
    }
    return status;
}
