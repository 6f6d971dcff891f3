/*
 * Fetches one URL and prints the outcome as a single JSON line on standard output. The address is
 * tested first, then the fetch runs while Ctrl-C is turned into a stop request. A page gives
 * status Ok and a fetch error gives Io, both with JSON; an interrupted fetch prints nothing.
 */
#include "cli/fetch_command.h"

#include <stop_token>
#include <string>

#include <nlohmann/json.hpp>

#include "cli/interrupt.h"
#include "cli/output.h"
#include "manufacturer/vendor_client.h"
#include "manufacturer/vendor_source.h"

namespace {

ExitStatus run(std::span<const std::string_view> args)
{
    // A lone "-" gets past this test and is judged by validURL; anything longer with a leading
    // dash is refused as an option.
    if (args.size() != 1 || (args[0].size() > 1 && args[0].starts_with('-'))) {
        return Output::fail(ExitStatus::Usage, "fetch needs exactly one URL (see kelvara-cli --help)");
    }
    // The vendor check only ever fetches addresses that passed this test.
    const auto url = VendorSource::validURL(args[0]);
    if (!url) {
        return Output::fail(ExitStatus::Usage,
                            "'" + std::string(args[0]) + "' is not an https address with a host and without user name");
    }
    std::stop_source stop;
    FetchResult result;
    {
        // Created before the fetch so that threads started by it inherit the blocked SIGINT. The
        // callback refers to stop, which therefore has to outlive this block.
        const InterruptWatch interrupt([&] { stop.request_stop(); });
        result = VendorClient::fetch(*url, stop.get_token());
    }
    nlohmann::ordered_json value;
    if (const auto* page = std::get_if<VendorPage>(&result)) {
        value["finalURL"] = page->finalURL;
        value["text"] = page->text;
    } else if (const auto* error = std::get_if<VendorError>(&result)) {
        value["error"] = error->message;
    } else {
        return ExitStatus::Interrupted;
    }
    // Invalid UTF-8 in the page becomes the replacement character; with the default strict handler
    // dump() would throw.
    const ExitStatus delivered =
        Output::deliver(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", std::nullopt);
    if (delivered != ExitStatus::Ok) {
        return delivered;
    }
    return std::holds_alternative<VendorPage>(result) ? ExitStatus::Ok : ExitStatus::Io;
}

} // namespace

const Command kFetchCommand = {"fetch", "fetch URL",
                               "fetch one vendor page as the vendor check does and print {\"finalURL\",\"text\"} or "
                               "{\"error\"}\n             (status 1 when the page was refused or could not be loaded)",
                               run};
