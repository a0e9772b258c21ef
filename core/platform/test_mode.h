#pragma once

namespace sq {

// True when the process runs under the test runner: the environment holds SQ_TEST_MODE (any
// value, even empty). Read once and cached. Test mode runs some background work inline and
// switches off notices, page patches and crash reports.
bool isTestMode();

} // namespace sq
