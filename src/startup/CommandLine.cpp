#include "CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

#include "package/FolderShow.h"

#ifndef KINORA_VERSION
#define KINORA_VERSION "0"
#endif

namespace kinora {

namespace {

std::string Lower(std::string_view Text) {
  std::string Result(Text);
  std::transform(Result.begin(), Result.end(), Result.begin(), [](unsigned char C) { return std::tolower(C); });
  return Result;
}

const TFolderOptionEntry* FindFolderOption(std::string_view Name) {
  for (const TFolderOptionEntry& Entry : FolderOptionEntries())
    if (Entry.Name == Name) return &Entry;
  return nullptr;
}

// Walks the arguments once; every refusal is the first problem met, in the
// words of the argument the user typed.
class TParser {
 public:
  explicit TParser(const std::vector<std::string>& Args) : FArgs(Args) {}

  std::optional<TCommandLine> Parse(TCommandLineError& Error) {
    while (FIndex < FArgs.size())
      if (!TakeArgument(FArgs[FIndex++])) break;
    if (FError.empty()) CheckCombinations();
    if (!FError.empty()) {
      Error.Message = FError;
      return std::nullopt;
    }
    return FResult;
  }

 private:
  const std::vector<std::string>& FArgs;
  size_t FIndex = 0;
  TCommandLine FResult;
  std::string FModeSwitch;    // the argument that chose the run mode, for a conflict's message
  std::string FFolderOption;  // the first folder option, for the message when --folder is missing
  TFolderShowOptions FScratch;
  std::string FError;

  // False once the line is settled or refused: --help and --version answer
  // at once, whatever follows them.
  bool TakeArgument(const std::string& Arg) {
    if (Arg == "--help" || Arg == "-h") return Finish(TRunRequest::Help);
    if (Arg == "--version") return Finish(TRunRequest::Version);
    if (TakeWindowsSwitch(Arg) || TakeHackSwitch(Arg) || TakeLongOption(Arg)) return FError.empty();
    const bool LooksLikeSwitch =
        Arg.size() > 1 && (Arg[0] == '-' || (Arg[0] == '/' && (Arg.size() == 2 || Arg[2] == ':')));
    if (LooksLikeSwitch)
      FError = "unknown option '" + Arg + "'";
    else
      FError = "unexpected argument '" + Arg + "'";
    return false;
  }

  bool Finish(TRunRequest Request) {
    FResult = TCommandLine{};
    FResult.Request = Request;
    FModeSwitch.clear();
    FFolderOption.clear();
    FIndex = FArgs.size();
    return false;
  }

  void SetMode(TRunRequest Request, const std::string& Switch, uint64_t WindowId = 0) {
    if (!FModeSwitch.empty()) {
      FError = "two run modes at once: '" + FModeSwitch + "' and '" + Switch + "'";
      return;
    }
    FModeSwitch = Switch;
    FResult.Request = Request;
    FResult.WindowId = WindowId;
  }

  // The value of Option: after '=' when Inline holds one, else the next
  // argument. Empty (and FError set) when there is none.
  std::string TakeValue(const std::string& Option, const std::optional<std::string>& Inline) {
    std::string Value;
    if (Inline) {
      Value = *Inline;
    } else if (FIndex < FArgs.size()) {
      Value = FArgs[FIndex++];
    }
    if (Value.empty()) FError = Option + " needs a value";
    return Value;
  }

  void TakeWindowId(TRunRequest Request, const std::string& Option, const std::optional<std::string>& Inline) {
    const std::string Value = TakeValue(Option, Inline);
    if (!FError.empty()) return;
    const std::optional<uint64_t> Id = ParseWindowId(Value);
    if (!Id) {
      FError = "bad window id '" + Value + "' for " + Option + ": a decimal or 0x hexadecimal number other than 0";
      return;
    }
    SetMode(Request, Option, *Id);
  }

  // /s, /c, /c:HANDLE, /p N, /p:N in any case, with '/' or '-'.
  bool TakeWindowsSwitch(const std::string& Arg) {
    if (Arg.size() < 2 || (Arg[0] != '/' && Arg[0] != '-')) return false;
    if (Arg.size() > 2 && Arg[2] != ':') return false;
    const char Letter = static_cast<char>(std::tolower(static_cast<unsigned char>(Arg[1])));
    const std::optional<std::string> Inline = Arg.size() > 2 ? std::optional<std::string>(Arg.substr(3)) : std::nullopt;
    switch (Letter) {
      case 's':
        if (Inline) return false;
        SetMode(TRunRequest::Show, Arg);
        return true;
      case 'c':
        // The parent window's handle means nothing on X11; the dialog is a
        // window of its own.
        SetMode(TRunRequest::Settings, Arg);
        return true;
      case 'p': TakeWindowId(TRunRequest::Preview, Lower(Arg.substr(0, 2)), Inline); return true;
      default: return false;
    }
  }

  // The switches X11 screen-saver daemons start their hacks with; the
  // double-dash spellings are accepted as well.
  bool TakeHackSwitch(const std::string& Arg) {
    const std::string_view Name = std::string_view(Arg).substr(Arg.starts_with("--") ? 1 : 0);
    if (Name == "-root") {
      SetMode(TRunRequest::HackRoot, Arg);
    } else if (Name == "-window") {
      SetMode(TRunRequest::OwnWindow, Arg);
    } else if (Name == "-fps") {
      // The daemons' frame counter: nothing here draws frames at a rate of its own.
    } else if (Name == "-window-id") {
      TakeWindowId(TRunRequest::HackWindow, Arg, std::nullopt);
    } else if (Name.starts_with("-window-id=")) {
      TakeWindowId(TRunRequest::HackWindow, Arg.substr(0, Arg.find('=')), Arg.substr(Arg.find('=') + 1));
    } else {
      return false;
    }
    return true;
  }

  bool TakeLongOption(const std::string& Arg) {
    if (!Arg.starts_with("--")) return false;
    const size_t Equals = Arg.find('=');
    const std::string Name = Arg.substr(0, Equals);
    const std::optional<std::string> Inline =
        Equals == std::string::npos ? std::nullopt : std::optional<std::string>(Arg.substr(Equals + 1));
    if (Name == "--settings") {
      if (Inline)
        FError = Name + " takes no value";
      else
        SetMode(TRunRequest::Settings, Arg);
    } else if (Name == "--package" || Name == "--folder") {
      std::string& Target = Name == "--package" ? FResult.PackageFile : FResult.Folder;
      if (!Target.empty()) {
        FError = Name + " given twice";
        return true;
      }
      Target = TakeValue(Name, Inline);
    } else if (const TFolderOptionEntry* Entry = FindFolderOption(Name)) {
      TakeFolderOption(*Entry, Inline);
    } else {
      return false;
    }
    return true;
  }

  void TakeFolderOption(const TFolderOptionEntry& Entry, const std::optional<std::string>& Inline) {
    const std::string Name(Entry.Name);
    if (!Entry.TakesValue && Inline) {
      FError = Name + " takes no value";
      return;
    }
    const std::string Value = Entry.TakesValue ? TakeValue(Name, Inline) : std::string();
    if (!FError.empty()) return;
    // Applied to a scratch copy only to refuse a bad value now, before any
    // window opens; the show applies the list again to its own options.
    std::string Why;
    if (!ApplyFolderOption(Entry.Name, Value, FScratch, Why)) {
      if (Why.empty()) Why = "bad value '" + Value + "'";
      FError = Why.find(Name) == std::string::npos ? Name + ": " + Why : Why;
      return;
    }
    if (FFolderOption.empty()) FFolderOption = Name;
    FResult.FolderOptions.emplace_back(Name, Value);
  }

  void CheckCombinations() {
    if (!FResult.Folder.empty() && !FResult.PackageFile.empty())
      FError = "--folder and --package cannot be used together";
    else if (!FFolderOption.empty() && FResult.Folder.empty())
      FError = FFolderOption + " needs --folder";
  }
};

struct TUsageLine {
  std::string Switches;
  std::string Help;
};

std::vector<TUsageLine> ModeLines() {
  return {
      {"/s, -s", "show full screen; a key or the mouse ends the show (the default)"},
      {"/c, -c, --settings", "open the settings dialog (also /c:HANDLE; the handle is ignored)"},
      {"/p ID, /p:ID", "show a preview inside the window ID"},
      {"-root", "show in $XSCREENSAVER_WINDOW, else the root window"},
      {"-window-id ID", "show inside the window ID (also --window-id)"},
      {"-window", "show in a window of its own, for trying a show out"},
      {"-fps", "accepted for screen-saver daemons; ignored"},
      {"-h, --help", "print this help and exit"},
      {"--version", "print the version and exit"},
  };
}

std::vector<TUsageLine> SourceLines() {
  return {
      {"--package FILE", "play FILE instead of the package attached to the program"},
      {"--folder DIR", "play the pictures, clips, animations and music in DIR"},
  };
}

std::vector<TUsageLine> FolderLines() {
  std::vector<TUsageLine> Lines;
  // A help line names the option and its value itself ("--interval N   seconds
  // ..."); split where the description starts, to align it with the rest.
  for (const TFolderOptionEntry& Entry : FolderOptionEntries()) {
    const std::string_view Help = Entry.Help;
    const size_t Gap = Help.find("  ");
    const size_t Text = Gap == std::string_view::npos ? Gap : Help.find_first_not_of(' ', Gap);
    if (Help.starts_with(Entry.Name) && Text != std::string_view::npos)
      Lines.push_back({std::string(Help.substr(0, Gap)), std::string(Help.substr(Text))});
    else
      Lines.push_back({std::string(Entry.Name) + (Entry.TakesValue ? " VALUE" : ""), std::string(Help)});
  }
  return Lines;
}

void AppendSection(std::string& Text, const char* Heading, const std::vector<TUsageLine>& Lines, size_t Width) {
  Text += "\n";
  Text += Heading;
  Text += "\n";
  for (const TUsageLine& Line : Lines) {
    Text += "  " + Line.Switches;
    // Two spaces at least between the switches and their help, which is
    // where the manual page generator splits an option from its text.
    Text += std::string(Width + 2 - Line.Switches.size(), ' ');
    Text += Line.Help + "\n";
  }
}

}  // namespace

// Decimal, or hexadecimal after 0x as X11 daemons and xwininfo print window
// ids. Zero is no window, so it is refused too.
std::optional<uint64_t> ParseWindowId(std::string_view Text) {
  int Base = 10;
  if (Text.size() > 2 && Text[0] == '0' && (Text[1] == 'x' || Text[1] == 'X')) {
    Text.remove_prefix(2);
    Base = 16;
  }
  if (Text.empty() || Text[0] == '+' || Text[0] == '-') return std::nullopt;
  uint64_t Value = 0;
  const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value, Base);
  if (Error != std::errc() || End != Text.data() + Text.size() || Value == 0) return std::nullopt;
  return Value;
}

std::optional<TCommandLine> ParseCommandLine(const std::vector<std::string>& Args, TCommandLineError& Error) {
  return TParser(Args).Parse(Error);
}

std::string UsageText() {
  const std::vector<TUsageLine> Modes = ModeLines(), Sources = SourceLines(), Folder = FolderLines();
  size_t Width = 0;
  for (const auto* Lines : {&Modes, &Sources, &Folder})
    for (const TUsageLine& Line : *Lines) Width = std::max(Width, Line.Switches.size());
  std::string Text =
      "Usage: kinora [MODE] [--package FILE | --folder DIR [FOLDER OPTION]...]\n"
      "Plays the media package attached to the program (pictures, clips, animations\n"
      "and music with transitions) as a screen saver.\n"
      "Windows switches are accepted in any case and with '-' as well as '/'.\n";
  AppendSection(Text, "Run modes:", Modes, Width);
  AppendSection(Text, "What to play:", Sources, Width);
  AppendSection(Text, "Folder show options (with --folder):", Folder, Width);
  Text +=
      "\n"
      "Window ids are decimal or hexadecimal after 0x.\n"
      "\n"
      "Exit status: 0 when the show or dialog ends normally, 2 for a refused command line.\n";
  return Text;
}

std::string VersionText() { return std::string("kinora ") + KINORA_VERSION; }

}  // namespace kinora
