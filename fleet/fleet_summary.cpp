/*
 * Turns a list of counts into one line of text, in list order; an empty list gives an empty text.
 */
#include "fleet/fleet_summary.h"

std::string countsText(const std::vector<MachineCount>& counts, std::string_view separator)
{
    std::string text;
    for (const MachineCount& count : counts) {
        if (!text.empty()) {
            text += separator;
        }
        text += count.text + " (" + std::to_string(count.machines) + ")";
    }
    return text;
}
