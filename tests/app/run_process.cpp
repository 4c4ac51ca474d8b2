/*
 * Starts a program with posix_spawn, its stdout and stderr on two pipes, drains both until they
 * close, then reaps the child for its exit code. The argument and environment strings are built
 * first in local vectors, because the spawn call takes arrays of pointers into them. A failure
 * before the child exists returns early with exitCode still -1.
 */
#include "run_process.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

extern char** environ;

namespace testing_support {

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    env[entry.substr(0, entry.find('='))] = entry;
  }
  for (const std::string& entry : environment) {
    std::string name = entry.substr(0, entry.find('='));
    // "DISPLAY=" has 8 characters against 7 for its name, so the variable is erased rather than
    // set to an empty value.
    if (entry.size() == name.size() + 1) {
      env.erase(name);
    } else {
      env[name] = entry;
    }
  }
  std::vector<std::string> envText;
  for (auto& [name, entry] : env) envText.push_back(entry);
  std::vector<char*> envp, argv;
  // Pointers are taken once envText is complete; a later push_back could move the strings and
  // leave them dangling.
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argText{program};
  argText.insert(argText.end(), args.begin(), args.end());
  for (auto& a : argText) argv.push_back(a.data());
  argv.push_back(nullptr);

  ProcessResult result;
  int outFds[2], errFds[2];
  if (pipe(outFds) != 0) return result;
  if (pipe(errFds) != 0) {
    close(outFds[0]);
    close(outFds[1]);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, outFds[0]);
  posix_spawn_file_actions_addclose(&actions, errFds[0]);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write ends, or the reads below would never see end of file after the
  // child exits.
  close(outFds[1]);
  close(errFds[1]);
  if (spawned != 0) {
    close(outFds[0]);
    close(errFds[0]);
    result.output = "cannot start " + program;
    return result;
  }
  // Both streams at once, so neither pipe fills while the other is read.
  pollfd fds[2] = {{outFds[0], POLLIN, 0}, {errFds[0], POLLIN, 0}};
  std::string* into[2] = {&result.out, &result.err};
  int open = 2;
  char buffer[4096];
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(fds[i].fd);
        // poll skips negative descriptors, so a finished stream drops out while the other is still
        // read.
        fds[i].fd = -1;
        --open;
        continue;
      }
      into[i]->append(buffer, static_cast<size_t>(n));
      result.output.append(buffer, static_cast<size_t>(n));
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by signal 9 gives 137, as a shell would report it.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace testing_support
