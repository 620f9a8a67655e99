// Running one of the batch commands in the test's own process, as
// `rvx NAME ARGUMENTS...` would run it, with its output caught in strings.
#pragma once

#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace rvx::testing {

struct CommandOutcome {
  int status;
  std::string out;
  std::string err;
};

// Calls `run(argc, argv, out, err)` with argv[0] = `name`, then the arguments
// (argv[argc] is null, as for main).
template <typename Run>
CommandOutcome RunBatchCommand(std::string name, std::vector<std::string> arguments, Run run) {
  arguments.insert(arguments.begin(), std::move(name));
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::ostringstream out;
  std::ostringstream err;
  const int status = run(static_cast<int>(arguments.size()), argv.data(), out, err);
  return {status, out.str(), err.str()};
}

}  // namespace rvx::testing
