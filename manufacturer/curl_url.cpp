/*
 * Runs addresses through a curl URL handle: one helper parses, the other copies a part out, and
 * the public functions combine them, turning failure into an empty text or no value.
 */
#include "manufacturer/curl_url.h"

#include <memory>

namespace CurlUrl {
namespace {

using Handle = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

// Parses each text in turn into one handle (later texts resolve against the earlier); no handle on failure.
Handle parsed(std::initializer_list<std::string_view> texts)
{
    Handle handle(curl_url(), curl_url_cleanup);
    for (const std::string_view text : texts) {
        const std::string terminated(text);
        // curl reads a C string, so an embedded NUL would silently cut the address short; such a
        // text is refused. The flag lets schemes curl cannot fetch parse too, so a caller can
        // still see them.
        if (!handle || terminated.find('\0') != std::string::npos ||
            curl_url_set(handle.get(), CURLUPART_URL, terminated.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
            return Handle(nullptr, curl_url_cleanup);
        }
    }
    return handle;
}

std::optional<std::string> get(const Handle& handle, CURLUPart which)
{
    char* value = nullptr;
    if (!handle || curl_url_get(handle.get(), which, &value, 0) != CURLUE_OK || value == nullptr) {
        return std::nullopt;
    }
    std::string result(value);
    curl_free(value);
    return result;
}

} // namespace

std::string part(std::string_view url, CURLUPart which)
{
    return get(parsed({url}), which).value_or("");
}

std::optional<UrlParts> parts(std::string_view url)
{
    const Handle handle = parsed({url});
    if (!handle) {
        return std::nullopt;
    }
    return UrlParts{get(handle, CURLUPART_SCHEME), get(handle, CURLUPART_USER), get(handle, CURLUPART_PASSWORD),
                    get(handle, CURLUPART_HOST)};
}

std::string resolved(std::string_view base, std::string_view reference)
{
    // Base path /x/y with reference z gives /x/z; an absolute reference replaces the base.
    return get(parsed({base, reference}), CURLUPART_URL).value_or("");
}

} // namespace CurlUrl
