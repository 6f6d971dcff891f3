#include "manufacturer/vendor_redirect_policy.h"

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
    if (!VendorSource::validURL(newURL)) {
        return false; // https with a host, no credentials, and a length the finding can keep and show
    }
    return withoutWww(urlHost(newURL)) == withoutWww(m_host);
}
