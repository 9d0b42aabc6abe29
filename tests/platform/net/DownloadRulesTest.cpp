// The rules of the web download that need no network: addresses, redirects,
// which responses are pictures, the names their files get, the limits.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/net/DownloadRules.h"

namespace kinora {
namespace {

TEST(DownloadRules, AddressesWithAndWithoutScheme) {
  struct TCase {
    const char* Given;
    std::optional<std::string> Fetched;
  };
  const TCase Cases[] = {
      {"http://example.com/a.jpg", "http://example.com/a.jpg"},
      {"HTTPS://example.com/a.jpg", "HTTPS://example.com/a.jpg"},
      {"example.com/a.jpg", "http://example.com/a.jpg"},
      {"  example.com/a.jpg\r\n", "http://example.com/a.jpg"},
      {"127.0.0.1:8080/a.jpg", "http://127.0.0.1:8080/a.jpg"},
      {"localhost:8080", "http://localhost:8080"},
      {"localhost:8080?x=1", "http://localhost:8080?x=1"},
      {"file:///etc/passwd", std::nullopt},
      {"ftp://example.com/a.jpg", std::nullopt},
      {"data:image/png;base64,iVBORw0KGgo=", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"mailto:someone@example.com", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
  };
  for (const TCase& C : Cases) EXPECT_EQ(WebAddress(C.Given), C.Fetched) << C.Given;
}

// Schemes are compared without regard to case, so HTTPS to https passes and https to HTTP is
// refused. The table allows only http to http, http to https and https to https. Any hop with
// another scheme at either end fails, even one that starts from file.
TEST(DownloadRules, RedirectsNeverLeaveTls) {
  struct TCase {
    const char* From;
    const char* To;
    bool Allowed;
  };
  const TCase Cases[] = {
      {"http", "http", true},   {"http", "https", true},  {"https", "https", true}, {"HTTPS", "https", true},
      {"https", "http", false}, {"https", "HTTP", false}, {"http", "file", false},  {"http", "ftp", false},
      {"https", "data", false}, {"file", "http", false},
  };
  for (const TCase& C : Cases) EXPECT_EQ(RedirectAllowed(C.From, C.To), C.Allowed) << C.From << " -> " << C.To;
}

// Whether a Content-Type is a picture, and the file name it gives.
TEST(DownloadRules, PictureTypesAndTheirFileNames) {
  struct TCase {
    std::string Type;
    bool Picture;
    std::string FileName;
  };
  // In these cases a type is a picture when its media type, the part before any ';', holds
  // "image/", so application/x-image/png counts and text/html with image/png only in a parameter
  // does not. For the name, each '/' becomes '.', characters outside letters, digits, '.', '+' and
  // '-' are dropped (the accented bytes leave only "t"), and case is kept. The name is cut to 64
  // characters (6 for "image." plus 58), and an empty type, or one that leaves only dots, falls
  // back to "image".
  const TCase Cases[] = {
      {"image/jpeg", true, "image.jpeg"},
      {"IMAGE/PNG", true, "IMAGE.PNG"},
      {"image/jpeg; charset=binary", true, "image.jpeg"},
      {"  image/gif ;q=1", true, "image.gif"},
      {"image/svg+xml", true, "image.svg+xml"},
      {"image/x-ms-bmp", true, "image.x-ms-bmp"},
      {"application/x-image/png", true, "application.x-image.png"},
      // A server's choice of name never reaches the file system as given.
      {"image/../../etc/passwd", true, "image.......etc.passwd"},
      {"image/a b\\c:d*e?f\"g<h>i|j", true, "image.abcdefghij"},
      {"image/\xc3\xa9t\xc3\xa9", true, "image.t"},
      {"image/" + std::string(100, 'x'), true, "image." + std::string(58, 'x')},
      {"text/html", false, "text.html"},
      {"text/html; x=image/png", false, "text.html"},
      {"application/octet-stream", false, "application.octet-stream"},
      {"", false, "image"},
      {"/", false, "image"},
      {"../..", false, "image"},
  };
  // The length bound and the allowed characters are checked on every row, so any row added later
  // is held to them as well.
  for (const TCase& C : Cases) {
    EXPECT_EQ(IsPictureType(C.Type), C.Picture) << C.Type;
    const std::string Name = DownloadFileName(C.Type);
    EXPECT_EQ(Name, C.FileName) << C.Type;
    EXPECT_LE(Name.size(), 64u);
    EXPECT_EQ(Name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.+-"),
              std::string::npos);
  }
}

// Only the text before the first ';' is kept, with spaces trimmed; a leading ';' leaves nothing.
TEST(DownloadRules, MediaTypeDropsParameters) {
  EXPECT_EQ(MediaTypeOf("image/jpeg; charset=binary"), "image/jpeg");
  EXPECT_EQ(MediaTypeOf(" image/png "), "image/png");
  EXPECT_EQ(MediaTypeOf(";image/png"), "");
}

// 64u << 20 is 67,108,864 bytes. ExceedsBodyLimit is true only strictly above the limit, so a body
// of exactly that size passes and one byte more fails.
TEST(DownloadRules, LimitsAndTheirDefaults) {
  const TDownloadLimits Defaults;
  EXPECT_EQ(Defaults.MaxBodyBytes, 64u << 20);
  EXPECT_EQ(Defaults.IdleMs, 30000);
  EXPECT_EQ(Defaults.TotalMs, 120000);
  EXPECT_EQ(Defaults.MaxRedirects, 5);
  EXPECT_FALSE(ExceedsBodyLimit(0, Defaults));
  EXPECT_FALSE(ExceedsBodyLimit(64u << 20, Defaults));
  EXPECT_TRUE(ExceedsBodyLimit((64u << 20) + 1, Defaults));
}

// The agent must be "Kinora/" followed by a non-empty version.
TEST(DownloadRules, TheUserAgentNamesTheProgramAndItsVersion) {
  const std::string Agent = DownloadUserAgent();
  ASSERT_TRUE(Agent.starts_with("Kinora/")) << Agent;
  EXPECT_GT(Agent.size(), std::string("Kinora/").size());
  EXPECT_NE(Agent, "Kinora/0");  // the build's version, not the fallback
}

}  // namespace
}  // namespace kinora
