// kinora-pkg: shows, makes, unpacks, edits and rehosts media packages.

#include <iostream>
#include <map>

#include "Commands.h"
#include "PackageJson.h"
#include "package/FileStream.h"

namespace {

const char* const kUsage =
    "usage: kinora-pkg COMMAND ...\n"
    "  info [--json] FILE                 show every setting and both lists\n"
    "  build MANIFEST.json -o OUT [--host EXE | --standalone] [--base DIR]\n"
    "                                     make a package from a JSON manifest\n"
    "  extract FILE DIR                   write every embedded file into DIR\n"
    "  set FILE Key=Value ...             change settings and save\n"
    "  rehost IN -o OUT [--host EXE]      move a package onto this kinora\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace kinora::pkg;
  const std::map<std::string, void (*)(const TArgs&, std::ostream&)> Commands = {{"info", CommandInfo},
                                                                                 {"build", CommandBuild},
                                                                                 {"extract", CommandExtract},
                                                                                 {"set", CommandSet},
                                                                                 {"rehost", CommandRehost}};
  if (argc < 2 || !Commands.count(argv[1])) {
    std::cerr << kUsage;
    return 1;
  }
  try {
    Commands.at(argv[1])(TArgs(argv + 2, argv + argc), std::cout);
    return 0;
  } catch (const EToolError& E) {
    std::cerr << "kinora-pkg: " << E.what() << "\n";
  } catch (const kinora::EFileError& E) {
    std::cerr << "kinora-pkg: " << E.what() << "\n";
  } catch (const std::exception& E) {
    std::cerr << "kinora-pkg: " << E.what() << "\n";
  }
  return 1;
}
