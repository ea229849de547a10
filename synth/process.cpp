/*
 * Runs a program or a function in a forked child and reports how it ended and what it printed.
 * Both entry points create a temporary folder, fork, let the child redirect its streams into files
 * there, and have the parent wait and read them back. Using files instead of pipes means the child
 * cannot block on a full pipe while the parent waits.
 */
#include "synth/process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "synth/temp_dir.h"

namespace vyr::test {

namespace {

// In the child: streams to the two files, folder and environment set.
void prepare_child(const std::filesystem::path& out, const std::filesystem::path& err,
                   const std::filesystem::path& cwd, const EnvChanges& env) {
  // The files are opened before the folder changes, so relative paths still resolve against the
  // parent's folder.
  const int in_fd = ::open("/dev/null", O_RDONLY);
  const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // _exit skips the at-exit handlers and stream buffers inherited from the parent.
  if (in_fd < 0 || out_fd < 0 || err_fd < 0) ::_exit(126);
  ::dup2(in_fd, 0);
  ::dup2(out_fd, 1);
  ::dup2(err_fd, 2);
  ::close(in_fd);
  ::close(out_fd);
  ::close(err_fd);
  rlimit no_core{0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(126);
  for (const auto& [name, value] : env) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
}

ProcessResult collect(pid_t pid, const TempDir& dir) {
  ProcessResult r;
  int status = 0;
  // A signal can interrupt the wait, which is then retried. Any other error returns the defaults,
  // exit code -1 and signal 0.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return r;
  }
  if (WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.term_signal = WTERMSIG(status);
  const auto out = read_file_bytes(dir.path() / "out");
  const auto err = read_file_bytes(dir.path() / "err");
  r.out.assign(out.begin(), out.end());
  r.err.assign(err.begin(), err.end());
  return r;
}

}  // namespace

ProcessResult run_process(const std::filesystem::path& exe, const std::vector<std::string>& args,
                          const std::filesystem::path& cwd, const EnvChanges& env) {
  TempDir dir;
  std::vector<std::string> argv_text{exe.string()};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  // Pointers are taken only once argv_text is complete, because growing it could move the strings.
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Unflushed output would be copied by fork and could appear twice.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return {};
  if (pid == 0) {
    // The folder is changed before execv, so a relative exe is looked up from cwd. If execv
    // returns, it failed, and the child exits with 127.
    prepare_child(dir.path() / "out", dir.path() / "err", cwd, env);
    ::execv(exe.c_str(), argv.data());
    ::_exit(127);
  }
  return collect(pid, dir);
}

ProcessResult run_forked(const std::function<int()>& body, const std::filesystem::path& cwd, const EnvChanges& env) {
  TempDir dir;
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return {};
  if (pid == 0) {
    prepare_child(dir.path() / "out", dir.path() / "err", cwd, env);
    // std::exit does not destroy local objects, so the child's copy of dir is not destroyed and
    // the parent can still read the files.
    std::exit(body());
  }
  return collect(pid, dir);
}

}  // namespace vyr::test
