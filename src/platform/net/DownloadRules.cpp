/*
 * Pure string rules for web downloads. Addresses are trimmed and classified by SchemeOf, and those
 * without a scheme get http. Content types are reduced to their media type for the picture test
 * and the file name, and the limits are plain comparisons.
 */
#include "DownloadRules.h"

#include <algorithm>
#include <cctype>

#ifndef KINORA_VERSION
// Used when the build defines no version, so the user agent reads Kinora/0.
#define KINORA_VERSION "0"
#endif

namespace kinora {

namespace {

constexpr size_t kMaxFileNameLength = 64;

std::string Lower(std::string_view Text) {
  std::string Out(Text);
  std::transform(Out.begin(), Out.end(), Out.begin(),
                 [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
  return Out;
}

std::string_view Trimmed(std::string_view Text) {
  const auto Blank = [](char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; };
  while (!Text.empty() && Blank(Text.front())) Text.remove_prefix(1);
  while (!Text.empty() && Blank(Text.back())) Text.remove_suffix(1);
  return Text;
}

bool IsSchemeChar(char C) {
  return std::isalnum(static_cast<unsigned char>(C)) != 0 || C == '+' || C == '-' || C == '.';
}

// The scheme Address starts with, when it names one. "host:8080/x" names a
// host and port, not a scheme: a scheme is followed by "//" or by something
// other than a port number.
std::optional<std::string> SchemeOf(std::string_view Address) {
  const size_t Colon = Address.find(':');
  // No colon, or a colon at the very start, leaves no scheme to name.
  if (Colon == std::string_view::npos || Colon == 0) return std::nullopt;
  if (std::isalpha(static_cast<unsigned char>(Address[0])) == 0) return std::nullopt;
  if (!std::all_of(Address.begin(), Address.begin() + static_cast<std::ptrdiff_t>(Colon), IsSchemeChar))
    return std::nullopt;
  const std::string_view Rest = Address.substr(Colon + 1);
  if (Rest.starts_with("//")) return Lower(Address.substr(0, Colon));
  const size_t Digits =
      std::find_if_not(Rest.begin(), Rest.end(), [](char C) { return std::isdigit(static_cast<unsigned char>(C)); }) -
      Rest.begin();
  // Example: "host:8080/x" has Rest "8080/x", Digits 4 and Rest[4] '/', so it is a port;
  // "mailto:x" has Digits 0 and yields "mailto".
  const bool Port = Digits > 0 && (Digits == Rest.size() || Rest[Digits] == '/' || Rest[Digits] == '?');
  if (Port) return std::nullopt;
  return Lower(Address.substr(0, Colon));
}

}  // namespace

bool IsWebScheme(std::string_view Scheme) {
  const std::string S = Lower(Scheme);
  return S == "http" || S == "https";
}

std::optional<std::string> WebAddress(std::string_view Address) {
  Address = Trimmed(Address);
  if (Address.empty()) return std::nullopt;
  const std::optional<std::string> Scheme = SchemeOf(Address);
  // Anything that names no scheme, host:port forms included, is taken as a plain http address.
  if (!Scheme) return "http://" + std::string(Address);
  if (!IsWebScheme(*Scheme)) return std::nullopt;
  return std::string(Address);
}

bool RedirectAllowed(std::string_view FromScheme, std::string_view ToScheme) {
  if (!IsWebScheme(FromScheme) || !IsWebScheme(ToScheme)) return false;
  // Example: http to https and http to http pass, https to https passes, and https to http fails.
  return Lower(FromScheme) == "http" || Lower(ToScheme) == "https";
}

std::string MediaTypeOf(std::string_view ContentType) {
  // find returns npos when there is no ';', and substr then keeps the whole value.
  return std::string(Trimmed(ContentType.substr(0, ContentType.find(';'))));
}

bool IsPictureType(std::string_view ContentType) {
  std::string Upper = MediaTypeOf(ContentType);
  std::transform(Upper.begin(), Upper.end(), Upper.begin(),
                 [](unsigned char C) { return static_cast<char>(std::toupper(C)); });
  // The search covers the whole media type, so "x-image/png" also counts as a picture.
  return Upper.find("IMAGE/") != std::string::npos;
}

std::string DownloadFileName(std::string_view ContentType) {
  std::string Name;
  for (const char C : MediaTypeOf(ContentType)) {
    const char Kept = C == '/' ? '.' : C;
    const bool Safe = std::isalnum(static_cast<unsigned char>(Kept)) != 0 || Kept == '.' || Kept == '+' || Kept == '-';
    // The 0x80 test drops bytes outside ASCII that isalnum might accept in some locales.
    if (Safe && (Kept & 0x80) == 0) Name += Kept;
    // Stops once 64 characters are kept, and later characters are never looked at.
    if (Name.size() == kMaxFileNameLength) break;
  }
  // Only dots would name this folder or the one above it.
  if (std::all_of(Name.begin(), Name.end(), [](char C) { return C == '.'; })) return "image";
  return Name;
}

bool ExceedsBodyLimit(uint64_t Bytes, const TDownloadLimits& Limits) { return Bytes > Limits.MaxBodyBytes; }

std::string DownloadUserAgent() { return std::string("Kinora/") + KINORA_VERSION; }

}  // namespace kinora
