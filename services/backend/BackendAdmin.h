#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace backend {

// The administration command on the backend's database ("velkara backend ..."): players, their
// data and statistics, title data, seeded players, periods, currencies and bans. Returns the
// process exit code: 0 done, 1 the operation failed, 2 a usage error.
int RunBackendAdmin(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

const char* BackendAdminHelp();

}  // namespace backend

// The entry the velkara program calls with the words after "backend".
int BackendAdminMain(const std::vector<std::string>& args);
