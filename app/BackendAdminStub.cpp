/*
 * Ignores its arguments, prints the refusal to stderr and returns 2.
 */
#include <iostream>
#include <string>
#include <vector>

int BackendAdminMain(const std::vector<std::string>&) {
  std::cerr << "velkara backend: not available in this build\n";
  return 2;
}
