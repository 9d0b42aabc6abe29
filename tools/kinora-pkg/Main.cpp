// kinora-pkg: shows, makes, unpacks, edits and rehosts media packages.

#include <algorithm>
#include <iostream>
#include <string_view>

#include "Commands.h"
#include "PackageJson.h"
#include "package/FileStream.h"

#ifndef KINORA_VERSION
// Builds that define no version report 0 for --version.
#define KINORA_VERSION "0"
#endif

namespace {

using namespace kinora::pkg;

// One subcommand: the name matched against the first argument, the function it runs, and the usage
// and help lines printed for it.
struct TCommand {
  const char* Name;
  void (*Run)(const TArgs&, std::ostream&);
  const char* Usage;
  const char* Help;
};

// The order here is the order the commands appear in the usage text; the lookup in main takes the
// first entry whose name equals the argument.
const TCommand kCommands[] = {
    {"info", CommandInfo, "info [--json] FILE", "show every setting and both lists"},
    {"build", CommandBuild,
     "build MANIFEST.json -o OUT [--host EXE | --standalone] [--base DIR]\n"
     "  build --folder DIR -o OUT [--host EXE] [folder options]",
     "make a package from a JSON manifest, or a show of every picture, clip,\n"
     "Flash movie and music file in a folder and its subfolders, embedded"},
    {"extract", CommandExtract, "extract FILE DIR", "write every embedded file into DIR"},
    {"set", CommandSet, "set FILE Key=Value ...",
     "change settings and save; numbers are decimal or hexadecimal after 0x,\n"
     "TransitionStyles a list such as 1,5,23, CaptionFont a JSON object such as {\"Size\":12}"},
    {"rehost", CommandRehost, "rehost IN -o OUT [--host EXE]", "move a package onto this kinora"},
};

// Lists every command with its usage and an indented help text, then the folder options and the
// general options.
void PrintUsage(std::ostream& Out) {
  Out << "usage: kinora-pkg COMMAND ...   (kinora-pkg COMMAND --help for one command)\n\nCommands:\n";
  for (const TCommand& C : kCommands) {
    // Every line of the help under the command, where the manual page
    // generator keeps it with its command.
    std::string Help = C.Help;
    // Inserts six spaces after each newline so that every continuation line lines up under the
    // first; the next search starts past the inserted spaces, because they follow the newline.
    for (size_t At = Help.find('\n'); At != std::string::npos; At = Help.find('\n', At + 1))
      Help.insert(At + 1, 6, ' ');
    Out << "  " << C.Usage << "\n      " << Help << "\n";
  }
  // The folder section is printed only when the build offers folder options.
  if (const std::string Folder = FolderOptionsHelp(); !Folder.empty())
    Out << "\nFolder options (build --folder):\n" << Folder;
  Out << "\nOptions:\n"
         "  -h, --help   print this help (after a command: that command's help) and exit\n"
         "  --version    print the version and exit\n"
         "\nExit status: 0 on success, 1 on any error.\n";
}

bool IsHelp(std::string_view Arg) { return Arg == "--help" || Arg == "-h"; }

}  // namespace

// Exits 0 for help, version and a successful command, and 1 for no arguments, an unknown command
// or any exception.
int main(int argc, char** argv) {
  const TArgs Args(argv + 1, argv + argc);
  if (Args.empty()) {
    PrintUsage(std::cerr);
    return 1;
  }
  if (IsHelp(Args[0]) || Args[0] == "help") {
    PrintUsage(std::cout);
    return 0;
  }
  if (Args[0] == "--version") {
    std::cout << "kinora-pkg " KINORA_VERSION "\n";
    return 0;
  }
  const auto* Command =
      std::find_if(std::begin(kCommands), std::end(kCommands), [&](const TCommand& C) { return Args[0] == C.Name; });
  if (Command == std::end(kCommands)) {
    std::cerr << "kinora-pkg: unknown command '" << Args[0] << "'\n";
    PrintUsage(std::cerr);
    return 1;
  }
  // A help flag anywhere after the command wins over running it, so "set FILE --help" prints the
  // set help and changes nothing.
  if (std::any_of(Args.begin() + 1, Args.end(), IsHelp)) {
    std::cout << "usage: kinora-pkg " << Command->Usage << "\n" << Command->Help << "\n";
    if (Command->Run == CommandBuild) std::cout << FolderOptionsHelp();
    return 0;
  }
  // Any std::exception, not only EToolError, becomes one prefixed line on stderr and exit status
  // 1.
  try {
    Command->Run(TArgs(Args.begin() + 1, Args.end()), std::cout);
    return 0;
  } catch (const std::exception& E) {
    std::cerr << "kinora-pkg: " << E.what() << "\n";
  }
  return 1;
}
