#include <gtest/gtest.h>

#include "manufacturer/vendor_redirect_policy.h"
#include "manufacturer/vendor_source.h"

namespace {

TEST(VendorRedirectPolicy, FollowsOnlyHttpsWithinTheRequestedHost)
{
    const struct {
        std::string_view name;
        std::string requested;
        std::string target;
        bool follows;
    } cases[] = {
        {"same host, other path", "https://vendor.test/a", "https://vendor.test/b?x=1", true},
        {"bare to www", "https://vendor.test/a", "https://www.vendor.test/a", true},
        {"www to bare", "https://www.vendor.test/a", "https://vendor.test/a", true},
        {"host in capitals", "https://Vendor.TEST/a", "https://www.VENDOR.test/a", true},
        {"other port, same host", "https://vendor.test/a", "https://vendor.test:8443/a", true},
        {"plain http, same host", "https://vendor.test/a", "http://vendor.test/a", false},
        {"other subdomain", "https://vendor.test/a", "https://help.vendor.test/a", false},
        {"www twice is not www", "https://vendor.test/a", "https://www.www.vendor.test/a", false},
        {"other host", "https://vendor.test/a", "https://other.test/a", false},
        {"host as suffix of another", "https://vendor.test/a", "https://evilvendor.test/a", false},
        {"no address", "https://vendor.test/a", "", false},
        {"other scheme", "https://vendor.test/a", "ftp://vendor.test/a", false},
        {"same host with user and password", "https://vendor.test/a", "https://user:secret@vendor.test/b", false},
        {"www form with a user only", "https://vendor.test/a", "https://user@www.vendor.test/b", false},
        {"same host with an empty user", "https://vendor.test/a", "https://@vendor.test/b", false},
        {"same host, an address no page needs", "https://vendor.test/a",
         "https://vendor.test/" + std::string(VendorSource::kMaxURLLength, 'a'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VendorRedirectPolicy(c.requested).follows(c.target), c.follows);
    }
}

TEST(VendorRedirectPolicy, KeepsTheLowerCasedRequestedHost)
{
    EXPECT_EQ(VendorRedirectPolicy("https://WWW.Vendor.test/x").host(), "www.vendor.test");
    EXPECT_EQ(VendorRedirectPolicy("not an address").host(), "");
}

} // namespace
