// Builds bundle fixtures inside a TempTree: property lists written by libplist (XML or binary), manifests,
// and program files copied from the real Mach-O fixtures.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <variant>

#include "tests/support/temp_tree.h"

enum class PlistFormat { xml, binary };

using PlistValue = std::variant<std::string, std::int64_t, bool>;

// Writes a dictionary property list to `relative` inside the tree.
std::string writePlist(const TempTree& tree, const std::string& relative, const std::map<std::string, PlistValue>& keys,
                       PlistFormat format = PlistFormat::xml);

// Writes a dictionary property list holding `text` under `keys`, one nested dictionary per key (a system's
// preferences hold its computer name so).
std::string writeNestedPlistText(const TempTree& tree, const std::string& relative,
                                 std::initializer_list<std::string> keys, const std::string& text, PlistFormat format);
