// Runs the Java test driver in a JVM of its own with -Xcheck:jni, against the
// engine library of the build.
#ifndef ZYBJAVARUN_H
#define ZYBJAVARUN_H

#include <string>
#include <vector>

struct ZybJavaRun {
  int status = -1;       // exit status of the JVM, -1 when it did not run
  std::string output;    // standard output and standard error together
};

// java -Xcheck:jni [jvmOptions] MAIN group args..., MAIN the drivers' JniDriver
// unless another class of tests/java is named; a "-cp" among the options
// takes the place of the build's class path.
ZybJavaRun zybRunJavaDriver(const std::string& group, const std::vector<std::string>& args,
                            const std::vector<std::string>& jvmOptions = {},
                            const std::string& mainClass = "JniDriver");

// The same with PartsDriver over the classes that hold only the members the
// engine relies on (tests/java/parts), in place of the wizard's own.
ZybJavaRun zybRunPartsDriver(const std::string& group, const std::vector<std::string>& args);

// A group passed: the JVM ended with 0, printed its PASS line and no JNI
// check warned.
#define EXPECT_JAVA_GROUP_PASSES(run, group)                                   \
  do {                                                                         \
    EXPECT_EQ((run).status, 0) << (run).output;                                \
    EXPECT_NE((run).output.find("PASS " group), std::string::npos) << (run).output; \
    EXPECT_EQ((run).output.find("WARNING"), std::string::npos) << (run).output; \
  } while (0)

#endif
