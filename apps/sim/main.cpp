#include <csignal>
#include <fstream>
#include <iostream>

#include "runner.h"

int main(int argc, char** argv) {
  // A file-size limit is met as a full disk (EFBIG), not as a kill.
  std::signal(SIGXFSZ, SIG_IGN);
  auto args = q::parse_runner_args(argc, argv, std::cerr);
  if (!args) return 2;
  if (args->help) {
    q::print_runner_help(std::cout);
    return 0;
  }
  if (args->script == "-") return q::run_script(args->options, std::cin, std::cout, std::cerr);
  std::ifstream in(args->script);
  if (!in) {
    std::cerr << "quellory-sim: cannot read script " << args->script << "\n";
    return 2;
  }
  return q::run_script(args->options, in, std::cout, std::cerr);
}
