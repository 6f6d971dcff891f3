// The stores a fleet test runs on. Main thread.
#pragma once

#include <string>
#include <vector>

#include "tests/support/temp_tree.h"

// A SQLite file in `tree` always, and a new database of the shared PostgreSQL server when its programs are
// installed (else a line on stderr says it was left out).
std::vector<std::string> storeTargets(const TempTree& tree);
