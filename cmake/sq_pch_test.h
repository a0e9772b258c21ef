// The test programs' precompiled header: the rooms' one and the parts of Qt Test that do not
// depend on the Qt modules a program links. <QTest> itself stays out: its QTEST_MAIN and its
// event helpers depend on the modules of the program that uses it. <QtCore/QtCore>, which
// <QtTest/QtTest> includes whole, is in: nearly every test source includes that, and parsing
// all of Qt Core was most of what a test batch still parsed.
#pragma once

#include "sq_pch.h"

#ifdef __cplusplus
#include <QtTest/qbenchmark.h>
#include <QtTest/qsignalspy.h>
#include <QtTest/qtestcase.h>
#include <QtTest/qtestdata.h>

#include <QtCore/QtCore>
#endif
