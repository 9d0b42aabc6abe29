#pragma once
// The rules of the web picture download that need no network: which
// addresses are fetched, which responses count as pictures, what the written
// file is called, and the limits a transfer runs under. The download
// component applies them; tests check them on their own.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kinora {

struct TDownloadLimits {
  uint64_t MaxBodyBytes = uint64_t(64) << 20;  // larger bodies are refused, announced or not
  int32_t IdleMs = 30000;                      // nothing received for this long fails the transfer
  int32_t TotalMs = 120000;                    // a transfer that runs longer in all fails
  int32_t MaxRedirects = 5;
};

// The address to fetch for what an item names: an http or https address as
// given, or an address without a scheme taken as http ("example.com/a.jpg",
// "127.0.0.1:8080/a.jpg"). Surrounding blanks are ignored. Nothing for other
// schemes (file:, ftp:, data:, ...) and for an empty address.
std::optional<std::string> WebAddress(std::string_view Address);

// True for the schemes a transfer may use, redirects included: http, https.
bool IsWebScheme(std::string_view Scheme);

// A redirect may go from http to either web scheme, from https only to
// https: a picture asked for over TLS never comes over plain text.
bool RedirectAllowed(std::string_view FromScheme, std::string_view ToScheme);

// The media type of a Content-Type value: the parameters after ';' dropped,
// blanks around it trimmed ("image/jpeg; charset=binary" is "image/jpeg").
std::string MediaTypeOf(std::string_view ContentType);

// A response is a picture when its media type holds "IMAGE/", compared in
// upper case. Parameters do not count: "text/html; x=image/png" is no
// picture.
bool IsPictureType(std::string_view ContentType);

// The name the body of a picture response is written under: its media type
// with '/' turned into '.' and every character but letters, digits, '.',
// '+' and '-' left out ("image/jpeg; charset=binary" gives "image.jpeg"), so
// a server can never name a file outside the target folder or with
// separators in it. At most 64 characters; "image" when nothing is left.
std::string DownloadFileName(std::string_view ContentType);

// True when a body of Bytes bytes (announced or received so far) is larger
// than the limit allows.
bool ExceedsBodyLimit(uint64_t Bytes, const TDownloadLimits& Limits);

// The User-Agent header: the program's name and version.
std::string DownloadUserAgent();

}  // namespace kinora
