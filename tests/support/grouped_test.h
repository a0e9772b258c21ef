// Included first in every source of a grouped test program (several Qt Test objects of one
// folder in one program; see sq_add_test). Each test's QTEST_MAIN (or QTEST_GUILESS_MAIN,
// QTEST_APPLESS_MAIN) registers the test's entry under its source file's name instead of
// defining main(); grouped_test_main.cpp runs the entry named by the first argument.
#pragma once

#include "tests/support/grouped_test_entries.h"

#include <QtTest/qtest.h>

#define SQ_GROUPED_TEST_CONCAT_(a, b) a##b
#define SQ_GROUPED_TEST_CONCAT(a, b) SQ_GROUPED_TEST_CONCAT_(a, b)

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                  \
    static int SQ_GROUPED_TEST_CONCAT(sqGroupedTestMain_, TestObject)(int argc, char* argv[]) \
    {                                                                                          \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                    \
        __VA_ARGS__                                                                            \
        TestObject tc;                                                                         \
        QTEST_SET_MAIN_SOURCE_PATH                                                             \
        return QTest::qExec(&tc, argc, argv);                                                  \
    }                                                                                          \
    [[maybe_unused]] static const bool SQ_GROUPED_TEST_CONCAT(sqGroupedTestRegistered_, TestObject) = \
        sq::grouped_test::registerEntry(__FILE__, SQ_GROUPED_TEST_CONCAT(sqGroupedTestMain_, TestObject));
