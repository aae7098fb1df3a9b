#pragma once

#include <QObject>

#include <functional>
#include <memory>

// Self-registration of Qt Test classes, so that one executable per source folder runs every
// test class of that folder. A test file ends with BRINDLE_TEST(ClassName).
namespace TestRegistry {

using Factory = std::function<std::unique_ptr<QObject>()>;

bool Register(const char *name, Factory factory);

// Runs every registered class (or only the one named by the BRINDLE_TEST_CLASS environment
// variable) and returns the number of failed classes.
int RunAll(int argc, char **argv);

} // namespace TestRegistry

#define BRINDLE_TEST(Class)                                                                                            \
    static const bool Class##Registered =                                                                              \
        TestRegistry::Register(#Class, [] { return std::unique_ptr<QObject>(new Class); });
