/*
 * Keeps test-class factories in one list that BRINDLE_TEST fills during static initialisation,
 * then runs them through QTest::qExec in the order they were registered. A class named by
 * BRINDLE_TEST_CLASS, when set, is the only one run.
 */
#include "TestRegistry.h"

#include <QTest>

#include <utility>
#include <vector>

namespace {

struct Entry
{
    const char *name;
    TestRegistry::Factory factory;
};

std::vector<Entry> &Entries()
{
    // A function-local static is built on first use, so registrations made from other files'
    // static initialisers find the list ready whatever order those files start in.
    static std::vector<Entry> entries;
    return entries;
}

} // namespace

bool TestRegistry::Register(const char *name, Factory factory)
{
    Entries().push_back({name, std::move(factory)});
    return true;
}

int TestRegistry::RunAll(int argc, char **argv)
{
    const QByteArray only = qgetenv("BRINDLE_TEST_CLASS");
    int failedClasses = 0;
    for (const Entry &entry : Entries()) {
        if (!only.isEmpty() && only != entry.name)
            continue;
        std::unique_ptr<QObject> test = entry.factory();
        if (QTest::qExec(test.get(), argc, argv) != 0)
            ++failedClasses;
    }
    return failedClasses;
}
