#pragma once
// Values for the rows of the settings table in tests: every row gets one that
// differs from its default and from every other row's, so a value that is
// lost, or lands in another field, shows.

#include <string>

#include "package/SettingsTable.h"

namespace kinora::test {

inline void GiveDistinctValue(const TSettingRow& Row, size_t Index, TPackageSettings& S) {
  using P = TPackageSettings;
  const auto N = static_cast<int32_t>(Index);
  switch (Row.Kind()) {
    case TSettingKind::Text: S.*std::get<std::string P::*>(Row.Field) = std::string("v") + Row.Key; break;
    case TSettingKind::Byte: S.*std::get<uint8_t P::*>(Row.Field) = static_cast<uint8_t>(100 + N); break;
    case TSettingKind::Int: S.*std::get<int32_t P::*>(Row.Field) = -1000 - N; break;
    case TSettingKind::Word: S.*std::get<uint32_t P::*>(Row.Field) = 0x01020300u + static_cast<uint32_t>(N); break;
    case TSettingKind::Font:
      S.*std::get<TFont P::*>(Row.Field) = TFont{"Tahoma", 0x00123456, 0, 13, fsBold | fsUnderline};
      break;
    case TSettingKind::StyleList: {
      const TStyleListField Field = std::get<TStyleListField>(Row.Field);
      S.*Field.Count = 3;
      (S.*Field.Styles)[0] = 7;
      (S.*Field.Styles)[1] = 8;
      (S.*Field.Styles)[2] = 300 + N;
      break;
    }
  }
}

// Every row at once except the signature, which would make the block unreadable.
inline void GiveEveryRowADistinctValue(TPackageSettings& S) {
  const auto Rows = SettingRows();
  for (size_t I = 0; I < Rows.size(); ++I)
    if (std::string(Rows[I].Key) != "Magic") GiveDistinctValue(Rows[I], I, S);
}

}  // namespace kinora::test
