/*
 * Implements the info, build, extract and rehost commands of kinora-pkg. Each command splits its
 * arguments with Parse into positionals and options, then either reads a package with OpenPackage
 * or writes one through a TPackageAssembler. Build turns a JSON manifest, or a scanned folder when
 * folder-show support is compiled in, into a package: it appends the host first, then each
 * embedded file, records the returned offsets and sizes in the item records, and finally calls
 * Finish with the filled-in package. Extract writes each embedded item into a directory under a
 * sanitised unique name, and rehost copies a package's embedded data behind a new host while
 * rewriting their positions. Errors reach the caller as EToolError.
 */
#include "Commands.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <utility>

#include "OpenPackage.h"
#include "PackageAssembler.h"
#include "PackageJson.h"
#include "RegularFile.h"
#include "package/PackageFormat.h"
#include "package/SafeName.h"
#ifdef KINORA_PKG_FOLDER_SHOW
#include "package/FolderShow.h"
#endif
#include "package/SettingsTable.h"
#include "platform/ProgramPath.h"

namespace kinora::pkg {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Splits Args into positional arguments and --options; options named in
// WithValue take the next argument.
struct TParsed {
  // Positional keeps arguments in order of appearance; Options maps an option name to its value,
  // with "" for flags, and an option given twice keeps its last value.
  std::vector<std::string> Positional;
  std::map<std::string, std::string> Options;
};

// Known names are checked before the dash test, and a value-taking option consumes the next
// argument even if it starts with '-'; a lone "-" counts as positional. For example, {"-o", "x",
// "in"} with "-o" in WithValue gives Options {-o: x} and Positional {in}.
TParsed Parse(const TArgs& Args, const std::set<std::string>& WithValue, const std::set<std::string>& Flags) {
  TParsed P;
  for (size_t I = 0; I < Args.size(); ++I) {
    const std::string& A = Args[I];
    if (WithValue.count(A)) {
      // A value-taking option at the end is an error rather than an empty value.
      if (I + 1 >= Args.size()) throw EToolError(A + " needs a value");
      P.Options[A] = Args[++I];
    } else if (Flags.count(A)) {
      P.Options[A] = "";
    } else if (A.size() > 1 && A[0] == '-') {
      throw EToolError("unknown option " + A);
    } else {
      P.Positional.push_back(A);
    }
  }
  return P;
}

void ExpectPositional(const TParsed& P, size_t Count, const char* Usage) {
  // The count must match exactly; too many positionals fail just like too few.
  if (P.Positional.size() != Count) throw EToolError(std::string("usage: kinora-pkg ") + Usage);
}

// The default host is the "kinora" executable in the same folder as the running tool.
std::string DefaultHost() { return FolderOf(ProgramPath()) + "/kinora"; }

// Host executables keep their permission bits; standalone packages are data.
mode_t HostMode(const std::string& Host) { return FileModeOr(Host, 0755); }

// Words (signature, version, colours) read best in hexadecimal.
void PrintValue(std::ostream& Out, const std::string& Key, const nlohmann::ordered_json& Value) {
  Out << Key << ": ";
  // Hexadecimal output applies only to Word-kind settings holding an unsigned number: 255 prints
  // as 0x000000FF. Strings print without JSON quotes, and everything else prints as its JSON dump.
  const TSettingRow* Row = FindSetting(Key);
  const bool Hex = Row && Row->Kind() == TSettingKind::Word;
  if (Value.is_string()) {
    Out << Value.get<std::string>();
  } else if (Hex && Value.is_number_unsigned()) {
    char Buffer[16];
    std::snprintf(Buffer, sizeof Buffer, "0x%08llX", static_cast<unsigned long long>(Value.get<uint64_t>()));
    Out << Buffer;
  } else {
    Out << Value.dump();
  }
  Out << "\n";
}

void PrintText(const nlohmann::ordered_json& J, std::ostream& Out) {
  // The two item lists print as a count and then one line per item, with each field as key=JSON
  // value; every other key goes through PrintValue in the ordered JSON's key order.
  for (const auto& [Key, Value] : J.items()) {
    if (Key == "ShowList" || Key == "MusicList") {
      Out << Key << ": " << Value.size() << " item(s)\n";
      for (size_t I = 0; I < Value.size(); ++I) {
        Out << "  [" << I << "]";
        for (const auto& [K, V] : Value[I].items()) Out << " " << K << "=" << V.dump();
        Out << "\n";
      }
    } else {
      PrintValue(Out, Key, Value);
    }
  }
}

// The path must be a regular file; a JSON syntax error is rethrown as EToolError, prefixed with
// the manifest path.
json ReadManifest(const std::string& Path) {
  RequireRegularFile(Path, "manifest");
  std::ifstream In(Path);
  if (!In) throw EToolError("cannot open " + Path);
  try {
    return json::parse(In);
  } catch (const json::parse_error& E) {
    throw EToolError(Path + ": " + E.what());
  }
}

// A relative path is joined to Base and an absolute one is kept as it is; a non-string value is
// rejected with an error naming Key.
std::string Resolve(const std::string& Base, const json& Source, const std::string& Key) {
  if (!Source.is_string()) throw EToolError(Key + " must be a path");
  fs::path P = Source.get<std::string>();
  return (P.is_absolute() ? P : fs::path(Base) / P).string();
}

// Embeds the file a "Source" key names and fills in where its data lie.
void EmbedSource(TPackageAssembler& Assembler, const std::string& Path, std::string& Name, int32_t& Position,
                 int32_t& Size) {
  RequireRegularFile(Path, "source file");
  // AppendFile returns the file's offset in the output and sets Size; Name falls back to the bare
  // file name only when the manifest left it empty.
  Position = Assembler.AppendFile(Path, Size);
  if (Name.empty()) Name = fs::path(Path).filename().string();
}

// Embedded data come only from a Source: offsets copied from another package
// would point into whatever the new file holds there.
void RequirePlacement(const json& Entry, const TItemRecord& Item, const std::string& Where) {
  if (Entry.contains("Source")) {
    if (Entry.contains("Location") || Entry.contains("Size"))
      throw EToolError(Where + ": Location and Size are filled in from Source; leave them out");
    return;
  }
  // Without a Source, only the three location codes for data held outside the package are
  // accepted.
  if (Item.Location != kLocationOutsideFile && Item.Location != kLocationProgramFolder && Item.Location != kLocationWeb)
    throw EToolError(Where +
                     " has no Source: an item with data needs one, else Location must be -1 (outside file), "
                     "-2 (file beside the program) or -5 (web address), not " +
                     std::to_string(Item.Location));
}

// Players made for Windows decode an embedded image item as JPEG data and
// skip any other format; Kinora tells the format by its signature.
bool IsJpeg(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  unsigned char Magic[3] = {};
  // This is true only if the first three bytes are FF D8 FF, the JPEG start-of-image marker; a
  // file that cannot be opened, or is shorter than three bytes, gives false.
  return In.read(reinterpret_cast<char*>(Magic), 3) && Magic[0] == 0xFF && Magic[1] == 0xD8 && Magic[2] == 0xFF;
}

// NotJpeg receives the first image item whose picture is not JPEG data (a
// music list reads no kinds and leaves it to a second variable).
void EmbedListSources(TPackageAssembler* Assembler, const json& Manifest, const char* Key, TItemList& List,
                      const std::string& Base, std::string& NotJpeg) {
  if (!Manifest.contains(Key)) return;
  // The manifest's array is indexed by the list's positions, so the list must have been filled
  // from that same array, entry for entry.
  for (int I = 0; I < List.Count(); ++I) {
    const json& Entry = Manifest[Key][static_cast<size_t>(I)];
    TItemRecord& Item = List.At(I);
    RequirePlacement(Entry, Item, std::string(Key) + "[" + std::to_string(I) + "]");
    if (Entry.contains("Source")) {
      const std::string Where = std::string(Key) + "[" + std::to_string(I) + "].Source";
      // A null Assembler means a standalone build, in which any Source is rejected.
      if (!Assembler) throw EToolError(Where + ": a standalone package carries no media");
      const std::string Path = Resolve(Base, Entry["Source"], Where);
      EmbedSource(*Assembler, Path, Item.FileName, Item.Location, Item.Size);
      // Only the first non-JPEG image is recorded, because later ones skip the check once NotJpeg
      // is set.
      if (Item.Kind == ikImage && NotJpeg.empty() && !IsJpeg(Path)) NotJpeg = Where + " (" + Path + ")";
    }
    // When the manifest gives no FileType, it is derived from the final FileName, including a name
    // filled in from Source.
    if (!Entry.contains("FileType")) Item.FileType = ExtensionOf(Item.FileName);
  }
}

// A picture counts as embedded only with a non-empty name and a position of 0 or more.
bool EmbeddedPicture(const std::string& Name, int32_t Position) { return !Name.empty() && Position >= 0; }

// Key is the picture's Source key; Name, Position and Size its settings.
void EmbedPicture(TPackageAssembler* Assembler, const json& Manifest, const std::string& Key, std::string& Name,
                  int32_t& Position, int32_t& Size, const std::string& Base) {
  // Strips the "Source" suffix: "BackgroundPictureSource" becomes "BackgroundPicture", which
  // prefixes the Position and Size keys.
  const std::string Setting = Key.substr(0, Key.size() - std::string("Source").size());
  if (!Manifest.contains(Key)) {
    // A picture whose settings point into the package but which has no Source key is rejected,
    // since its offsets would refer to data this build never wrote.
    if (EmbeddedPicture(Name, Position))
      throw EToolError(Setting + " names embedded data without " + Key + ": give " + Key + ", or " + Setting +
                       "Position -1 for an outside file");
    return;
  }
  if (Manifest.contains(Setting + "Position") || Manifest.contains(Setting + "Size"))
    throw EToolError(Setting + "Position and " + Setting + "Size are filled in from " + Key + "; leave them out");
  if (!Assembler) throw EToolError(std::string(Key) + ": a standalone package carries no media");
  EmbedSource(*Assembler, Resolve(Base, Manifest[Key], Key), Name, Position, Size);
}

// File systems hold names of at most 255 bytes; a longer one is cut short,
// on a character boundary, keeping its extension and room for a "-N" suffix.
std::string ShortenedName(const std::string& Name) {
  // 240 leaves 15 bytes below the 255-byte limit for the "-N" suffix that UniqueName may add.
  constexpr size_t kMaxName = 240;
  if (Name.size() <= kMaxName) return Name;
  std::string Extension = fs::path(Name).extension().string();
  // An extension longer than 16 bytes is dropped so that it cannot take over most of the kept
  // name.
  if (Extension.size() > 16) Extension.clear();
  size_t Keep = kMaxName - Extension.size();
  while (Keep > 0 && (static_cast<unsigned char>(Name[Keep]) & 0xC0) == 0x80) --Keep;  // inside a UTF-8 sequence
  return Name.substr(0, Keep) + Extension;
}

// A name for an extracted file that no earlier extraction of this run took.
std::string UniqueName(std::set<std::string>& Taken, const std::string& Name) {
  // Name is tried first, then stem-2.ext, stem-3.ext and so on until one is new; "a.jpg" taken
  // once gives "a-2.jpg". The name returned is recorded in Taken.
  std::string Candidate = Name;
  for (int N = 2; !Taken.insert(Candidate).second; ++N) {
    fs::path P = Name;
    Candidate = P.stem().string() + "-" + std::to_string(N) + P.extension().string();
  }
  return Candidate;
}

// The folder-show options, split into those taking a value and flags.
std::pair<std::set<std::string>, std::set<std::string>> FolderOptionNames() {
  // Without KINORA_PKG_FOLDER_SHOW both sets are empty, so Parse reports any folder option as
  // unknown.
  std::set<std::string> WithValue, Flags;
#ifdef KINORA_PKG_FOLDER_SHOW
  for (const TFolderOptionEntry& Entry : FolderOptionEntries())
    (Entry.TakesValue ? WithValue : Flags).emplace(Entry.Name);
#endif
  return {WithValue, Flags};
}

// The options that only a build from a folder takes, as given.
std::vector<std::pair<std::string, std::string>> GivenFolderOptions(const TParsed& P) {
  const auto [WithValue, Flags] = FolderOptionNames();
  std::vector<std::pair<std::string, std::string>> Given;
  for (const auto& [Name, Value] : P.Options)
    if (WithValue.count(Name) || Flags.count(Name)) Given.emplace_back(Name, Value);
  return Given;
}

#ifdef KINORA_PKG_FOLDER_SHOW
// A package that plays anywhere: the folder's files embedded behind the
// host, each item naming its file by its name alone (the folder it came from
// means nothing on another machine), as package text like every other.
void BuildFromFolder(TParsed& P, std::ostream& Out) {
  constexpr const char* kUsage = "build --folder DIR -o OUT [--host EXE] [folder options]";
  ExpectPositional(P, 0, kUsage);
  if (!P.Options.count("-o")) throw EToolError("build needs -o OUT");
  if (P.Options.count("--standalone"))
    throw EToolError("--folder embeds the folder's files, which a standalone package cannot carry");
  if (P.Options.count("--base")) throw EToolError("--base is for manifests; --folder names the files itself");
  TFolderShowOptions Options;
  // The options are applied in alphabetical order of their names; the first one ApplyFolderOption
  // refuses ends the build with its error text.
  for (const auto& [Name, Value] : GivenFolderOptions(P))
    if (std::string Error; !ApplyFolderOption(Name, Value, Options, Error)) throw EToolError(Error);

  const std::string Folder = P.Options["--folder"];
  TFolderScan Scan;
  try {
    // A failed scan's runtime_error is converted into a tool error.
    Scan = ScanFolder(Folder);
  } catch (const std::runtime_error& E) {
    throw EToolError(E.what());
  }
  TSingleFile Package;
  BuildFolderShow(Scan, Options, Package);
  // A folder with nothing playable in it is an error rather than an empty package.
  if (Package.ShowList.Count() == 0 && Package.MusicList.Count() == 0)
    throw EToolError("no pictures, clips, Flash movies or music in " + Folder);

  const std::string Host = P.Options.count("--host") ? P.Options["--host"] : DefaultHost();
  TPackageAssembler Assembler(P.Options["-o"]);
  Assembler.AppendHost(Host);
  // Unlike a manifest build, this counts every non-JPEG show picture instead of naming the first
  // one.
  int NotJpeg = 0;
  for (TItemList* List : {&Package.ShowList, &Package.MusicList})
    for (int I = 0; I < List->Count(); ++I) {
      TItemRecord& Item = List->At(I);
      // On entry FileName holds the scanned path; after the data are appended it is replaced by
      // the bare file name, converted to package text in the caption font's character set.
      const std::string Path = Item.FileName;
      Item.Location = Assembler.AppendFile(Path, Item.Size);
      Item.FileName = PackageText(fs::path(Path).filename().string(), Package.CaptionFont.Charset);
      // Only show-list images are counted; music items are never checked.
      if (Item.Kind == ikImage && List == &Package.ShowList && !IsJpeg(Path)) ++NotJpeg;
    }
  Assembler.Finish(Package, true, HostMode(Host));
  Out << "wrote " << P.Options["-o"] << ": " << Package.ShowList.Count() << " show item(s), "
      << Package.MusicList.Count() << " music piece(s), " << Scan.Skipped << " file(s) left out\n";
  if (NotJpeg > 0)
    std::cerr << "kinora-pkg: note: " << NotJpeg
              << " picture(s) are not JPEG data: this package shows them only when played by Kinora\n";
}
#endif

}  // namespace

void CommandInfo(const TArgs& Args, std::ostream& Out) {
  // --json is the only option; output is either JSON indented by 2 or the text form from
  // PrintText.
  TParsed P = Parse(Args, {}, {"--json"});
  ExpectPositional(P, 1, "info [--json] FILE");
  TSingleFile Package;
  OpenPackage(Package, P.Positional[0], false);
  nlohmann::ordered_json J = PackageToJson(Package);
  if (P.Options.count("--json"))
    Out << J.dump(2) << "\n";
  else
    PrintText(J, Out);
}

std::string FolderOptionsHelp() {
  std::string Help;
#ifdef KINORA_PKG_FOLDER_SHOW
  // Each folder option contributes one indented help line; without folder support the help is
  // empty.
  for (const TFolderOptionEntry& Entry : FolderOptionEntries()) Help += "  " + std::string(Entry.Help) + "\n";
#endif
  return Help;
}

void CommandBuild(const TArgs& Args, std::ostream& Out) {
  // Folder options are known in every build, so in manifest mode they are caught below with a
  // pointed message instead of "unknown option".
  auto [WithValue, Flags] = FolderOptionNames();
  WithValue.insert({"-o", "--host", "--base", "--folder"});
  Flags.insert("--standalone");
  TParsed P = Parse(Args, WithValue, Flags);
  if (P.Options.count("--folder")) {
#ifdef KINORA_PKG_FOLDER_SHOW
    // --folder takes over before any manifest checks, so those rules do not apply to it.
    return BuildFromFolder(P, Out);
#else
    throw EToolError("this kinora-pkg was built without the picture formats that --folder needs");
#endif
  }
  // In manifest mode, the first folder option given alphabetically is the one named in the error.
  if (const auto Given = GivenFolderOptions(P); !Given.empty())
    throw EToolError(Given.front().first + " is an option of build --folder");
  ExpectPositional(P, 1, "build MANIFEST.json -o OUT [--host EXE | --standalone] [--base DIR]");
  if (!P.Options.count("-o")) throw EToolError("build needs -o OUT");
  const bool Standalone = P.Options.count("--standalone");
  if (Standalone && P.Options.count("--host")) throw EToolError("--host and --standalone exclude each other");
  const std::string ManifestPath = P.Positional[0];
  // Base defaults to the manifest's own directory, made absolute.
  const std::string Base =
      P.Options.count("--base") ? P.Options["--base"] : fs::absolute(ManifestPath).parent_path().string();
  const std::string Host = P.Options.count("--host") ? P.Options["--host"] : DefaultHost();

  json Manifest = ReadManifest(ManifestPath);
  TSingleFile Package;
  JsonToPackage(Manifest, Package);
  TPackageAssembler Assembler(P.Options["-o"]);
  Assembler.RefuseDestination(ManifestPath);
  // Media is null for a standalone build, so the embedding steps below reject any Source.
  TPackageAssembler* Media = Standalone ? nullptr : &Assembler;
  // The host goes first, and the files are then appended in order: show list, music list,
  // background picture, banner picture.
  if (!Standalone) Assembler.AppendHost(Host);
  std::string NotJpeg, MusicNotJpeg;
  EmbedListSources(Media, Manifest, "ShowList", Package.ShowList, Base, NotJpeg);
  EmbedListSources(Media, Manifest, "MusicList", Package.MusicList, Base, MusicNotJpeg);
  EmbedPicture(Media, Manifest, "BackgroundPictureSource", Package.BackgroundPicture, Package.BackgroundPicturePosition,
               Package.BackgroundPictureSize, Base);
  EmbedPicture(Media, Manifest, "BannerPictureSource", Package.BannerPicture, Package.BannerPicturePosition,
               Package.BannerPictureSize, Base);
  // A standalone package gets mode 0644; a hosted one gets the host's mode, or 0755 if that cannot
  // be read.
  Assembler.Finish(Package, !Standalone, Standalone ? 0644 : HostMode(Host));
  Out << "wrote " << P.Options["-o"] << "\n";
  if (!NotJpeg.empty())
    std::cerr << "kinora-pkg: note: " << NotJpeg
              << " is a picture but not JPEG data: this package shows it only when played by Kinora\n";
}

void CommandExtract(const TArgs& Args, std::ostream& Out) {
  TParsed P = Parse(Args, {}, {});
  ExpectPositional(P, 2, "extract FILE DIR");
  const std::string File = P.Positional[0], Dir = P.Positional[1];
  TSingleFile Package;
  OpenPackage(Package, File, false);
  // The target directory is created, together with any missing parents, before anything is
  // extracted.
  fs::create_directories(Dir);
  std::set<std::string> Taken;
  int Failed = 0, Tried = 0;
  // One bad item does not cost the good ones after it: each failure is
  // reported and the extraction goes on.
  auto Extract = [&](const std::string& What, const std::string& Name, int32_t Size, int32_t Position) {
    ++Tried;
    try {
      // The name goes through SafeFileName, then is shortened, then made unique within this run,
      // and is finally joined to Dir by ExtractionPath.
      const std::string Dest = ExtractionPath(Dir, UniqueName(Taken, ShortenedName(SafeFileName(Name))));
      std::string Result;
      Package.ExtractToFile(File, Dest, Result, Size, Position);
      // An empty Result is treated as a failure.
      if (Result.empty()) throw EToolError("its data lie outside " + File + " or cannot be written to " + Dest);
      Out << Dest << "\n";
    } catch (const std::exception& E) {
      ++Failed;
      std::cerr << "kinora-pkg: " << What << ": " << E.what() << "\n";
    }
  };
  // Only items with a location of 0 or more hold embedded data, so only those are extracted.
  for (const auto& [ListName, List] : {std::pair{"ShowList", &Package.ShowList}, {"MusicList", &Package.MusicList}})
    for (int I = 0; I < List->Count(); ++I) {
      const TItemRecord& Item = (*List)[I];
      if (Item.Location >= 0)
        Extract(std::string(ListName) + "[" + std::to_string(I) + "]", Item.FileName, Item.Size, Item.Location);
    }
  if (EmbeddedPicture(Package.BackgroundPicture, Package.BackgroundPicturePosition))
    Extract("BackgroundPicture", Package.BackgroundPicture, Package.BackgroundPictureSize,
            Package.BackgroundPicturePosition);
  if (EmbeddedPicture(Package.BannerPicture, Package.BannerPicturePosition))
    Extract("BannerPicture", Package.BannerPicture, Package.BannerPictureSize, Package.BannerPicturePosition);
  // The command fails only after every item has been tried, reporting a count such as "1 of 5".
  if (Failed)
    throw EToolError(std::to_string(Failed) + " of " + std::to_string(Tried) + " files could not be extracted");
}

void CommandRehost(const TArgs& Args, std::ostream& Out) {
  TParsed P = Parse(Args, {"-o", "--host"}, {});
  ExpectPositional(P, 1, "rehost IN -o OUT [--host EXE]");
  if (!P.Options.count("-o")) throw EToolError("rehost needs -o OUT");
  const std::string In = P.Positional[0];
  const std::string Host = P.Options.count("--host") ? P.Options["--host"] : DefaultHost();
  TSingleFile Package;
  OpenPackage(Package, In, false);
  // A package without an attached host is refused, because there is no embedded data to move.
  if (!IsAttached(Package)) throw EToolError(In + " is a standalone package: it carries no media to move");
  TPackageAssembler Assembler(P.Options["-o"]);
  Assembler.AppendHost(Host);
  // Size bytes are copied from In at the old Position, and Position becomes the new offset in the
  // output; a negative size is rejected before the unsigned casts.
  auto Move = [&](int32_t& Position, int32_t Size) {
    if (Size < 0) throw EToolError("negative data size in " + In);
    Position = Assembler.AppendData(In, static_cast<uint64_t>(Position), static_cast<uint64_t>(Size));
  };
  for (TItemList* List : {&Package.ShowList, &Package.MusicList})
    for (int I = 0; I < List->Count(); ++I) {
      TItemRecord& Item = List->At(I);
      if (Item.Location >= 0) Move(Item.Location, Item.Size);
    }
  if (EmbeddedPicture(Package.BackgroundPicture, Package.BackgroundPicturePosition))
    Move(Package.BackgroundPicturePosition, Package.BackgroundPictureSize);
  if (EmbeddedPicture(Package.BannerPicture, Package.BannerPicturePosition))
    Move(Package.BannerPicturePosition, Package.BannerPictureSize);
  // Finish runs after every position has been rewritten, so the written package points at the
  // moved data.
  Assembler.Finish(Package, true, HostMode(Host));
  Out << "wrote " << P.Options["-o"] << "\n";
}

}  // namespace kinora::pkg
