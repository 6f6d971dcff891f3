#include "manufacturer/vendor_redirect_policy.h"

#include "manufacturer/curl_url.h"
#include "manufacturer/url_host.h"
#include "manufacturer/vendor_source.h"

namespace {

std::string_view withoutWww(std::string_view host)
{
    return host.starts_with("www.") ? host.substr(4) : host;
}

} // namespace

VendorRedirectPolicy::VendorRedirectPolicy(std::string_view requestedURL) : m_host(urlHost(requestedURL))
{
}

bool VendorRedirectPolicy::follows(std::string_view newURL) const
{
    if (newURL.size() > VendorSource::kMaxURLLength) {
        return false; // the final address is shown and stored with the finding
    }
    const auto parts = CurlUrl::parts(newURL);
    if (!parts || parts->scheme != "https" || parts->carriesCredentials()) {
        return false;
    }
    return withoutWww(urlHost(newURL)) == withoutWww(m_host);
}
