#include <fstream>
#include <iostream>

#include "runner.h"

int main(int argc, char** argv) {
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
