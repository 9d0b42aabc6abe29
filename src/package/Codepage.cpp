#include "Codepage.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <utility>

namespace kinora {

namespace {

constexpr std::array<std::pair<uint8_t, int>, 14> kCharsetCodePages{{
    {0, 1252},
    {128, 932},
    {129, 949},
    {134, 936},
    {136, 950},
    {161, 1253},
    {162, 1254},
    {163, 1258},
    {177, 1255},
    {178, 1256},
    {186, 1257},
    {204, 1251},
    {222, 874},
    {238, 1250},
}};

std::string IconvName(int CodePage) { return "CP" + std::to_string(CodePage); }

class TIconv {
 public:
  TIconv(const std::string& To, const std::string& From) : FHandle(iconv_open(To.c_str(), From.c_str())) {}
  ~TIconv() {
    if (Valid()) iconv_close(FHandle);
  }
  TIconv(const TIconv&) = delete;
  TIconv& operator=(const TIconv&) = delete;
  bool Valid() const { return FHandle != reinterpret_cast<iconv_t>(-1); }

  // Converts In; on an unconvertible sequence calls OnBad(Out) and skips one
  // input byte when OnBad returns true, or gives up when it returns false.
  template <typename TOnBad>
  bool Convert(std::string_view In, std::string& Out, TOnBad OnBad) {
    char* Src = const_cast<char*>(In.data());
    size_t SrcLeft = In.size();
    char Buffer[256];
    while (SrcLeft > 0) {
      char* Dst = Buffer;
      size_t DstLeft = sizeof Buffer;
      size_t R = iconv(FHandle, &Src, &SrcLeft, &Dst, &DstLeft);
      Out.append(Buffer, static_cast<size_t>(Dst - Buffer));
      if (R != static_cast<size_t>(-1) || errno == E2BIG) continue;
      // A character the converter still holds comes before the bad byte.
      Flush(Out);
      if (!OnBad(Out)) return false;
      ++Src;
      --SrcLeft;
    }
    Flush(Out);
    return true;
  }

 private:
  // Code pages with combining marks (1255, 1258) hold the last character
  // back in case a mark follows; this writes it out and resets the state.
  void Flush(std::string& Out) {
    char Buffer[64];
    char* Dst = Buffer;
    size_t DstLeft = sizeof Buffer;
    iconv(FHandle, nullptr, nullptr, &Dst, &DstLeft);
    Out.append(Buffer, static_cast<size_t>(Dst - Buffer));
  }

  iconv_t FHandle;
};

}  // namespace

int CodePageOfCharset(uint8_t Charset) {
  for (auto [C, Page] : kCharsetCodePages)
    if (C == Charset) return Page;
  return 1252;
}

std::string DecodeText(std::string_view Bytes, uint8_t Charset) {
  std::string Out;
  TIconv Conv("UTF-8", IconvName(CodePageOfCharset(Charset)));
  if (!Conv.Valid()) return std::string(Bytes);
  Conv.Convert(Bytes, Out, [](std::string& S) {
    S += "\xEF\xBF\xBD";  // U+FFFD
    return true;
  });
  return Out;
}

std::optional<std::string> EncodeText(std::string_view Utf8, uint8_t Charset) {
  std::string Out;
  TIconv Conv(IconvName(CodePageOfCharset(Charset)), "UTF-8");
  if (!Conv.Valid()) return std::nullopt;
  if (!Conv.Convert(Utf8, Out, [](std::string&) { return false; })) return std::nullopt;
  return Out;
}

}  // namespace kinora
