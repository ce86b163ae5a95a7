/*
 * Forks a child that turns into the built program, waits for it to end, and reports its status
 * with the text it left in a file; a file, unlike a pipe, needs no reader while the parent waits.
 */
#include "tests/support/ProgramRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "tests/support/TestEnvironment.h"

namespace test_support {

std::filesystem::path ProgramPath() {
  char self[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
  if (n <= 0) return {};
  // Two levels up from the test binary: /b/tests/t gives /b/app/velkara.
  return std::filesystem::path(self).parent_path().parent_path() / "app" / "velkara";
}

ProgramRun RunProgram(const std::vector<std::string>& args, const std::filesystem::path& out,
                      const std::function<void()>& inChild) {
  const std::string program = ProgramPath().string();
  std::vector<char*> argv{const_cast<char*>("velkara")};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // 126 (output file not opened) and 127 (execv failed) reach the caller as ordinary exit codes.
    if (!freopen(out.c_str(), "w", stdout)) _exit(126);
    dup2(fileno(stdout), 2);
    if (inChild) inChild();
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ProgramRun r;
  r.exited = WIFEXITED(status);
  r.code = r.exited ? WEXITSTATUS(status) : -1;
  r.output = ReadFile(out);
  return r;
}

}  // namespace test_support
