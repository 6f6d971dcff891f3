// How the core's values become the texts the window shows: UTF-8 views as Qt text, and standalone counts with
// the locale's digit grouping (numbers inside sentences stay plain digits). Main thread (the default locale).
#pragma once

#include <cstdint>
#include <string_view>

#include <QString>

QString qText(std::string_view text);

// 12345 reads "12.345" in German.
QString groupedCount(std::int64_t count);
