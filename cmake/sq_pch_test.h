// The test programs' precompiled header: the rooms' one and Qt Test.
#pragma once

#include "sq_pch.h"

#ifdef __cplusplus
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#endif
