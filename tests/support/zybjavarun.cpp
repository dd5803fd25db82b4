/*
 * Starts a JVM as a child process and gathers everything it prints through one pipe until it
 * closes, then collects the exit status. The parts variant only swaps the class path and main
 * class. A failed pipe or fork returns the untouched result with status -1.
 */
#include "zybjavarun.h"

#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include "zybjavatest.h"

ZybJavaRun zybRunJavaDriver(const std::string& group, const std::vector<std::string>& args,
                            const std::vector<std::string>& jvmOptions,
                            const std::string& mainClass) {
  std::vector<std::string> words = {ZYB_JAVA_BIN, "-Xcheck:jni",
                                    std::string("-Djava.library.path=") + ZYB_ENGINE_LIBRARY_DIR,
                                    "-cp", ZYB_JAVA_CLASSPATH};
  // The caller's options follow the built-in ones, since the java launcher lets the last -cp win.
  words.insert(words.end(), jvmOptions.begin(), jvmOptions.end());
  words.push_back("com.vorlix.zyb.install.test." + mainClass);
  words.push_back(group);
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of words, which must not change from here until the exec.
  for (std::string& word : words) argv.push_back(&word[0]);
  argv.push_back(nullptr);

  ZybJavaRun run;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return run;
  const pid_t child = fork();
  if (child < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    return run;
  }
  if (child == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    dup2(pipeFds[1], STDERR_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // While the parent holds a write end, the read loop never sees end of file.
  close(pipeFds[1]);
  char buffer[4096];
  ssize_t got;
  while ((got = read(pipeFds[0], buffer, sizeof(buffer))) > 0) run.output.append(buffer, got);
  // Waiting comes after the pipe is drained; a JVM blocked on a full pipe would never exit.
  close(pipeFds[0]);
  int status = 0;
  if (waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

ZybJavaRun zybRunPartsDriver(const std::string& group, const std::vector<std::string>& args) {
  return zybRunJavaDriver(group, args, {"-cp", ZYB_JAVA_PART_CLASSES}, "PartsDriver");
}
