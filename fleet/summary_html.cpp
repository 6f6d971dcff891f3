/*
 * Builds the fleet summary as one HTML page with German text, its style and its bar chart written
 * into the page itself. `page` puts the head, the three totals, the chart and the table together
 * in that order; the helpers for these return finished markup, which must not be escaped again.
 * Names, versions and other texts from the summary pass through `escaped` on their way into the
 * markup, while numbers and fixed texts go in directly.
 */
#include "fleet/summary_html.h"

#include <algorithm>
#include <cstdio>

#include "core/display_width.h"

namespace SummaryHtml {
namespace {

// Long names are cut in the chart (the table holds them whole), so the bars keep their room.
constexpr std::size_t kChartLabelColumns = 34;
// In pixels. A chart row is label, track and count from left to right, and the track gets what the
// other two leave: 760 - 290 - 110 = 360.
constexpr int kChartWidth = 760;
constexpr int kLabelWidth = 290;
constexpr int kBarHeight = 22;
constexpr int kBarGap = 10;
constexpr int kCountWidth = 110;

// The dark block only replaces variables, so a new colour needs a value in both blocks. The class
// names are those `page`, `chart` and `table` write into their markup and must change together
// with it.
constexpr std::string_view kStyle = R"(
:root { color-scheme: light dark; --bg: #ffffff; --fg: #1d1d1f; --muted: #6e6e73; --line: #d2d2d7;
  --card: #f5f5f7; --bar: #c9341f; --track: #ececf0; --ok: #1f7a35; --warn: #b3261e; }
@media (prefers-color-scheme: dark) {
  :root { --bg: #1c1c1e; --fg: #f2f2f7; --muted: #a1a1a6; --line: #3a3a3c; --card: #2c2c2e; --bar: #ff6b57;
    --track: #3a3a3c; --ok: #5bd47a; --warn: #ff8a80; }
}
* { box-sizing: border-box; }
body { margin: 0; padding: 32px 40px; background: var(--bg); color: var(--fg);
  font: 15px/1.45 system-ui, -apple-system, "Segoe UI", "Noto Sans", sans-serif; }
h1 { font-size: 26px; margin: 0 0 4px; }
h2 { font-size: 18px; margin: 32px 0 12px; }
.sub { color: var(--muted); margin: 0 0 24px; }
.totals { display: flex; gap: 16px; flex-wrap: wrap; }
.card { background: var(--card); border-radius: 12px; padding: 14px 20px; min-width: 150px; }
.card .n { display: block; font-size: 30px; font-weight: 600; }
.card.ready .n { color: var(--ok); }
.card.blocked .n { color: var(--warn); }
svg text { fill: var(--fg); font-size: 13px; }
svg .track { fill: var(--track); }
svg .bar { fill: var(--bar); }
svg .count { fill: var(--muted); }
table { border-collapse: collapse; width: 100%; }
th, td { text-align: left; padding: 7px 10px; border-bottom: 1px solid var(--line); vertical-align: top; }
th { font-size: 13px; color: var(--muted); font-weight: 600; }
td.n, th.n { text-align: right; font-variant-numeric: tabular-nums; }
td .id { display: block; color: var(--muted); font-size: 12px; overflow-wrap: anywhere; }
td.blocked { color: var(--warn); font-weight: 600; }
.none { color: var(--muted); }
)";

std::string number(std::size_t value)
{
    return std::to_string(value);
}

// Each text is escaped before the line break is put between the items; escaping the joined list
// would make the break visible as text. A count without a text shows a dash, as in "– (1)".
std::string counts(const std::vector<MachineCount>& list)
{
    std::string out;
    for (const MachineCount& count : list) {
        out += (out.empty() ? "" : "<br>") + escaped(count.text.empty() ? "–" : count.text) + " (" +
               number(count.machines) + ")";
    }
    return out;
}

std::string chartLabel(const std::string& name)
{
    if (DisplayWidth::columns(name) <= kChartLabelColumns) {
        return name;
    }
    // 33 columns of the name leave one for the ellipsis. The limit is in columns but the cut in
    // bytes, as a UTF-8 character may take several.
    return name.substr(0, DisplayWidth::leadingBytes(name, kChartLabelColumns - 1)) + "…";
}

// Takes the first entries that block a machine, up to `kChartBars`; they are the worst ones only
// because `summary.software` comes sorted by blocked machines, descending. `bars` points into
// `summary` instead of copying.
std::string chart(const FleetSummary& summary)
{
    std::vector<const SoftwareSummary*> bars;
    for (const SoftwareSummary& item : summary.software) {
        if (item.blockedMachines > 0 && bars.size() < kChartBars) {
            bars.push_back(&item);
        }
    }
    if (bars.empty()) {
        return "<p class=\"none\">Keine Software blockiert einen Rechner.</p>\n";
    }
    const int height = int(bars.size()) * (kBarHeight + kBarGap);
    const int track = kChartWidth - kLabelWidth - kCountWidth;
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kChartWidth) +
                      "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(kChartWidth) +
                      " " + std::to_string(height) +
                      "\" role=\"img\" aria-label=\"Software, die die meisten Rechner blockiert\">\n";
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const SoftwareSummary& item = *bars[i];
        const int y = int(i) * (kBarHeight + kBarGap);
        // The full track stands for all machines: 3 blocked of 12 fill 360 * 3 / 12 = 90 pixels. 1
        // of 1000 would come down to 0, so a bar gets at least 2 and stays visible; the test for
        // zero machines avoids dividing by zero.
        const int width =
            summary.machines == 0 ? 0 : std::max(2, int(double(track) * double(item.blockedMachines) / double(summary.machines)));
        // The y of an SVG text is its baseline, hence 5 below the middle of the bar: the second
        // bar starts at 32, its text at 32 + 11 + 5 = 48.
        const std::string middle = std::to_string(y + kBarHeight / 2 + 5);
        out += "<g><title>" + escaped(item.name) + " – " + escaped(item.identity) + "</title>";
        out += "<text x=\"0\" y=\"" + middle + "\">" + escaped(chartLabel(item.name)) + "</text>";
        out += "<rect class=\"track\" x=\"" + std::to_string(kLabelWidth) + "\" y=\"" + std::to_string(y) +
               "\" width=\"" + std::to_string(track) + "\" height=\"" + std::to_string(kBarHeight) + "\" rx=\"4\"/>";
        out += "<rect class=\"bar\" x=\"" + std::to_string(kLabelWidth) + "\" y=\"" + std::to_string(y) +
               "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(kBarHeight) + "\" rx=\"4\"/>";
        out += "<text class=\"count\" x=\"" + std::to_string(kLabelWidth + track + 10) + "\" y=\"" + middle + "\">" +
               number(item.blockedMachines) + " von " + number(summary.machines) + "</text></g>\n";
    }
    return out + "</svg>\n";
}

std::string table(const FleetSummary& summary)
{
    if (summary.software.empty()) {
        return "<p class=\"none\">Keine Einträge.</p>\n";
    }
    std::string out = "<table>\n<thead><tr><th>Software</th><th>Typ</th><th class=\"n\">Rechner</th>"
                      "<th class=\"n\">Blockiert</th><th class=\"n\">Prüfen</th><th>Versionen</th>"
                      "<th>Architekturprüfung</th><th>Herstellerstatus</th></tr></thead>\n<tbody>\n";
    // Every software gets a row here, including what blocks nothing and what the chart had no room
    // for.
    for (const SoftwareSummary& item : summary.software) {
        out += "<tr><td>" + escaped(item.name) + "<span class=\"id\">" + escaped(item.identity) + "</span></td><td>" +
               escaped(item.kind) + "</td><td class=\"n\">" + number(item.machines) + "</td><td class=\"n" +
               (item.blockedMachines > 0 ? " blocked" : "") + "\">" + number(item.blockedMachines) +
               "</td><td class=\"n\">" + number(item.attentionMachines) + "</td><td>" + counts(item.versions) +
               "</td><td>" + counts(item.statuses) + "</td><td>" +
               (item.vendorStatus ? escaped(*item.vendorStatus) : "<span class=\"none\">–</span>") + "</td></tr>\n";
    }
    return out + "</tbody>\n</table>\n";
}

} // namespace

std::string escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // A single pass over the input, so the & of an entity just written is not escaped again.
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default:
            // The cast matters where char is signed: the bytes of an ü would be negative, count as
            // below 0x20 and be replaced. Control characters other than tab and line feed become
            // U+FFFD, a carriage return included.
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') || c == 0x7f) {
                out += "\xEF\xBF\xBD";
            } else {
                out += c;
            }
        }
    }
    return out;
}

std::string page(const FleetSummary& summary)
{
    std::string out = "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                      "<meta name=\"color-scheme\" content=\"light dark\">\n"
                      "<title>Kelvara – Flottenübersicht</title>\n<style>";
    out += kStyle;
    out += "</style>\n</head>\n<body>\n<h1>Flottenübersicht</h1>\n"
           "<p class=\"sub\">Was Rechner vor macOS 28 blockiert – aus dem neuesten Bericht jedes Rechners.</p>\n";
    out += "<section class=\"totals\">\n<div class=\"card\"><span class=\"n\">" + number(summary.machines) +
           "</span>Rechner</div>\n<div class=\"card ready\"><span class=\"n\">" + number(summary.ready) +
           "</span>bereit</div>\n<div class=\"card blocked\"><span class=\"n\">" + number(summary.blocked) +
           "</span>blockiert</div>\n</section>\n";
    out += "<h2>Größte Hindernisse</h2>\n" + chart(summary);
    out += "<h2>Software</h2>\n" + table(summary);
    return out + "</body>\n</html>\n";
}

} // namespace SummaryHtml
