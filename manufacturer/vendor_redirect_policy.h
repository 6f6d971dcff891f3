// `VendorRedirectPolicy`: which redirects a page fetch follows. Only https, never to an address with a user
// name or password, and only within the requested host, where one leading "www." on either side does not
// count. One per fetch; immutable, so any thread.
#pragma once

#include <string>
#include <string_view>

class VendorRedirectPolicy {
public:
    // `requestedURL` is the address the fetch started with; redirects are always judged against it.
    explicit VendorRedirectPolicy(std::string_view requestedURL);

    // True when the redirect to `newURL` (absolute) may be followed; a refused redirect is the final response.
    [[nodiscard]] bool follows(std::string_view newURL) const;

    // The lower-cased host of the requested address, empty when it has none.
    [[nodiscard]] const std::string& host() const { return m_host; }

private:
    std::string m_host;
};
