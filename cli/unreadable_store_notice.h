// The notice every command that reads the stored source assignments gives when the store could not be read
// safely and counts as empty.
#pragma once

#include <string_view>

inline constexpr std::string_view kUnreadableStoreNotice =
    "kelvara-cli: the stored assignments could not be read safely and count as none; the next change stores them "
    "anew";
