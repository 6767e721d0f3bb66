/*
 * Checks the text handling around URLs: splitting an address, appending parameters, building the
 * text to sign, reading in-app links and resolving a redirect's location. The tests call the
 * functions directly and need no server.
 */
#include "utility/net/url.h"

#include <gtest/gtest.h>

#include "utility/net/http_client.h"
#include "utility/net/location.h"

namespace utility::url {
namespace {

TEST(UrlTest, SplitsAddresses) {
  // The expected text lists the kind of connection, host, port and target, in this order. A
  // missing or empty port becomes 443 or 80, the brackets around an IPv6 host are dropped, and an
  // address without a slash after the host is refused.
  const std::pair<const char*, const char*> cases[] = {
      {"https://h:8443/a?b=1#c", "tls h 8443 /a?b=1#c"},
      {"https://h:/", "tls h 443 /"},
      {"http://h/a:b?u=https://x/", "plain h 80 /a:b?u=https://x/"},
      {"HTTPS://h/", "tls h 443 /"},
      {"Http://h/", "plain h 80 /"},
      {"http://[::1]:18080/x", "plain ::1 18080 /x"},
      {"https://[::1]/", "tls ::1 443 /"},
      {"http://[::1]:/", "plain ::1 80 /"},
      {"http://[::1/", "refused"},
      {"http://[]/", "refused"},
      {"http://[::1]x/", "refused"},
      {"http://:80/", "refused"},
      {"h/a", "refused"},
      {"httpx://h/", "refused"},
      {"ftp://h/", "refused"},
      {"http://", "refused"},
      {"http:///a", "refused"},
      {"http://h", "refused"},
  };
  for (const auto& [url, expected] : cases) {
    bool tls = false;
    std::string host, port, target;
    const bool split = net::CHttpClient::ParseUrl(url, tls, host, port, target);
    EXPECT_EQ(split ? (tls ? "tls " : "plain ") + host + ' ' + port + ' ' + target : "refused",
              expected)
        << url;
  }
}

TEST(UrlTest, AppendsParametersUnencodedAfterAnAmpersand) {
  // Taken by value, as UrlAppendParams changes url in place. The question mark is added only where
  // there is none, but an ampersand precedes even the first parameter.
  for (auto [url, expected] : {std::pair<std::string, std::string>{"/p", "/p?&a=&b=x &y"},
                               {"/p?", "/p?&a=&b=x &y"},
                               {"/p?z=1", "/p?z=1&a=&b=x &y"}}) {
    UrlAppendParams(url, {{"b", "x &y"}, {"a", ""}});
    EXPECT_EQ(url, expected);
  }
}

TEST(UrlTest, BuildsTheSignedText) {
  // The address's own query, z=9, is left out; headers and parameters come in key order, and
  // hsdrOpen stands without an equals sign.
  EXPECT_EQ(ExtractSignSource("https://h/app/drama/page?z=9", "GET",
                              {{"t", "99"}, {"ct", "C1"}, {"cv", "V1"}, {"aliId", "A1"}},
                              {{"quality", "HD"}, {"dramaId", "7"}, {"hsdrOpen", ""}}),
            "GET\naliId:A1\nct:C1\ncv:V1\nt:99\n/app/drama/page?dramaId=7&hsdrOpen&quality=HD");
  EXPECT_EQ(ExtractSignSource("https://h/p", "POST", {}, {}), "POST\n/p");
  EXPECT_EQ(ExtractSignSource("https://h?q/p?r", "GET", {}, {}), "GET\n/p?r");
  EXPECT_EQ(ExtractSignSource("https://h", "GET", {}, {}), "");
  EXPECT_EQ(ExtractSignSource("/p", "GET", {}, {}), "");
}

TEST(UrlTest, ParsesInAppLinks) {
  ParamMap params{{"kept", "1"}};
  EXPECT_EQ(ParseZELKJump("zelkjump://video", params), "video");
  EXPECT_EQ(ParseZELKJump("ZELKJUMP://video?a=1", params), "");
  // Text before the link is skipped, so n is not read. The piece x has no equals sign and is
  // dropped, u is split at its first equals sign and not decoded, and the second seasonId replaces
  // 12 with 13.
  EXPECT_EQ(
      ParseZELKJump("see?n=1 zelkjump://season?seasonId=12&x&&y=&u=a%20=b&seasonId=13", params),
      "season");
  EXPECT_EQ(params, (ParamMap{{"kept", "1"}, {"seasonId", "13"}, {"y", ""}, {"u", "a%20=b"}}));
}

TEST(UrlTest, ReadsARedirectsLocationAgainstTheAddressAskedForAndRefusesWhatIsNoUrl) {
  constexpr char kAsked[] = "http://127.0.0.1:8080/a/b?q=1";
  // A null second entry means refused. The base path /a/b lies in the folder /a/, so ../c?d goes
  // up to the root and gives /c?d, while ?r=2 keeps /a/b and replaces only the query.
  const std::pair<const char*, const char*> cases[] = {
      {"https://other:9/x", "https://other:9/x"},
      {"//other/x", "http://other/x"},
      {"/c", "http://127.0.0.1:8080/c"},
      {"../c?d", "http://127.0.0.1:8080/c?d"},
      {"?r=2", "http://127.0.0.1:8080/a/b?r=2"},
      {"http://[::1]:9/", "http://[::1]:9/"},
      // Crafted: a scheme and one character that cannot begin a path.
      {"hpts:[", nullptr},
      {"a:]", nullptr},
      {"http:?", nullptr},
      {"x:#", nullptr},
      {"h: ", nullptr},
      {"h:{", nullptr},
      // Not URLs at all.
      {"http://[::1/", nullptr},
      {"/a b", nullptr},
      {"%zz", nullptr},
  };
  for (const auto& [location, expected] : cases) {
    const auto resolved = net::ResolveLocation(kAsked, location);
    EXPECT_EQ(resolved.value_or("refused"), expected ? expected : "refused") << location;
  }
  // Only an address that could have been asked for is a base.
  for (const char* asked : {"a:%aa", "http://h:%aa/", "http://:%aa/", "ftp://h/", "http://h"}) {
    EXPECT_FALSE(net::ResolveLocation(asked, "//h/%aa")) << asked;
  }
}

}  // namespace
}  // namespace utility::url
