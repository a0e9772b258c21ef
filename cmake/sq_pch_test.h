// The test programs' precompiled header: the rooms' one and the parts of Qt Test that do not
// depend on the Qt modules a program links. <QTest> itself stays out: its QTEST_MAIN and its
// event helpers depend on the modules of the program that uses it.
#pragma once

#include "sq_pch.h"

#ifdef __cplusplus
#include <QtTest/qbenchmark.h>
#include <QtTest/qsignalspy.h>
#include <QtTest/qtestcase.h>
#include <QtTest/qtestdata.h>
#endif
