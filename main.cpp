#include "cli/cli.hpp"

int main(int argc, char** argv) {
  return rvx::RunCommandLine(argc, argv);
}
