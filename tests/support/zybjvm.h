// One virtual machine for the whole test program, started in its own process
// with its JNI checks on before the first test, and destroyed after the last;
// whatever it prints (its JNI check warnings among it) is kept. A program that
// uses it links the JDK's libjvm.
#ifndef ZYBJVM_H
#define ZYBJVM_H

#include <gtest/gtest.h>
#include <jni.h>
#include <string>
#include <vector>

class ZybJavaVM : public ::testing::Environment {
 public:
  // The options go before the JNI checks (-Djava.class.path=..., ...).
  explicit ZybJavaVM(const std::vector<std::string>& options) : given(options) {}
  void SetUp() override;
  void TearDown() override;

  // Registers the machine with the test program.
  static const ::testing::Environment* add(const std::vector<std::string>& options);

  static JavaVM* vm;
  static JNIEnv* env;
  static std::string& output();

 private:
  std::vector<std::string> given;
};

#endif
