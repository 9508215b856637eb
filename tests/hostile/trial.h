// Feeds a reader damaged forms of valid inputs. A run is short, unless KW_HOSTILE_ROUNDS gives a count:
//
//     KW_HOSTILE_ROUNDS=10000 KW_TEST_SECONDS=3600 tools/run-test build/test/tests/hostile/hostile_tests.exe CASE
#pragma once

#include <functional>
#include <string>

#include "support/system.h"

namespace kw::test {

/// Returns whether it accepted the input. `folder` is empty and the only place that it may write to. No two calls get
/// the same one, since the system caches profile files by name and time.
using Reader = std::function<bool(const std::string& input, const std::string& folder)>;

/// The reader must accept each seed as it is. Damaged, it may accept or refuse them, but must not crash, throw, hang
/// or change anything on drive C outside its folder.
void CheckSurvives(const Strings& seeds, const Reader& read, int shortRun = 200);

}  // namespace kw::test
