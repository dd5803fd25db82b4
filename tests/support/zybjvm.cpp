/*
 * Creates one JVM inside the test process as a global googletest environment and captures what it
 * prints through the vfprintf hook. The environment must be added before the tests run; SetUp then
 * fills the shared vm and env pointers.
 */
#include "zybjvm.h"

#include <cstdarg>
#include <cstdio>

JavaVM* ZybJavaVM::vm = nullptr;
JNIEnv* ZybJavaVM::env = nullptr;

namespace {

jint JNICALL keepOutput(FILE*, const char* format, va_list args) {
  char text[4096];
  const int length = vsnprintf(text, sizeof(text), format, args);
  if (length > 0) {
    // vsnprintf returns the untruncated length: for 5000 characters only the 4095 that fit are
    // appended, without the terminating zero.
    ZybJavaVM::output().append(
        text, static_cast<size_t>(length) < sizeof(text) ? length : sizeof(text) - 1);
  }
  return length;
}

}  // namespace

std::string& ZybJavaVM::output() {
  static std::string printed;
  return printed;
}

const ::testing::Environment* ZybJavaVM::add(const std::vector<std::string>& options) {
  // googletest takes ownership of the environment and deletes it.
  return ::testing::AddGlobalTestEnvironment(new ZybJavaVM(options));
}

void ZybJavaVM::SetUp() {
  std::vector<JavaVMOption> options;
  for (const std::string& option : given) {
    options.push_back({const_cast<char*>(option.c_str()), nullptr});
  }
  options.push_back({const_cast<char*>("-Xcheck:jni"), nullptr});
  options.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(keepOutput)});
  JavaVMInitArgs args;
  args.version = JNI_VERSION_10;
  args.nOptions = static_cast<jint>(options.size());
  args.options = options.data();
  // With JNI_FALSE an unrecognised option makes the creation fail instead of being skipped.
  args.ignoreUnrecognized = JNI_FALSE;
  ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
}

void ZybJavaVM::TearDown() {
  if (vm != nullptr) vm->DestroyJavaVM();
}
