// The fleet's summary as one self-contained HTML page in German, as the window speaks: the totals, a bar chart
// of the software that blocks the most machines (inline SVG) and the table, readable in a light and a dark
// appearance, with no script and nothing loaded from elsewhere. Every text from a report is escaped: names are
// whatever the scanned machines hold. Pure function; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "fleet/fleet_summary.h"

namespace SummaryHtml {

// The chart shows at most this many software, those with the most blocked machines.
inline constexpr std::size_t kChartBars = 10;

std::string page(const FleetSummary& summary);

// `text` for HTML text and attribute values: markup characters as references, control characters (which HTML
// does not allow) as U+FFFD.
std::string escaped(std::string_view text);

} // namespace SummaryHtml
