#pragma once
// The subcommands of kinora-pkg. Each takes its arguments after the command
// name, writes its output to Out and throws EToolError with a one-line
// message on failure.

#include <ostream>
#include <string>
#include <vector>

namespace kinora::pkg {

using TArgs = std::vector<std::string>;

void CommandInfo(const TArgs& Args, std::ostream& Out);
void CommandBuild(const TArgs& Args, std::ostream& Out);
void CommandExtract(const TArgs& Args, std::ostream& Out);
void CommandSet(const TArgs& Args, std::ostream& Out);
void CommandRehost(const TArgs& Args, std::ostream& Out);

// The lines of the options build --folder takes, each ending with a newline;
// empty when this build of the tool has no folder shows.
std::string FolderOptionsHelp();

}  // namespace kinora::pkg
