// The Java bridge's global-registry reader over the registry library's
// records file, in a virtual machine started in this process with its JNI
// checks on: seeded values of both record types, a missing record, a records
// file that cannot be read, another registry failure (the native exception),
// keys that do not fit their field.
#include <gtest/gtest.h>
#include <jni.h>
#include <sys/stat.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include "zybgenregbin.h"
#include "zybgenregtest.h"
#include "zybijniutil.h"
#include "zybjavatest.h"
#include "zybjvm.h"
#include "zybrunnertest.h"
#include "zybscratch.h"

namespace {

// The exception's class loads the engine library when it is initialised.
const ::testing::Environment* const kVirtualMachine =
    ZybJavaVM::add({std::string("-Djava.class.path=") + ZYB_JAVA_CLASSES,
                    std::string("-Djava.library.path=") + ZYB_ENGINE_LIBRARY_DIR});
JNIEnv*& env = ZybJavaVM::env;
std::string& vmOutput = ZybJavaVM::output();  // what the virtual machine printed

struct Value {
  std::string text;
  bool raised = false;
  bool null = false;
};

class GlobalRegistryValue : public ZybScratchTest {
 protected:
  void SetUp() override {
    ZybScratchTest::SetUp();
    ASSERT_NE(env, nullptr);
    ASSERT_EQ(env->PushLocalFrame(16), 0);
    vmOutput.clear();
    registry.reset(new ZybGenRegStore(scratch));
  }
  void TearDown() override {
    EXPECT_FALSE(env->ExceptionCheck());
    env->ExceptionClear();
    env->PopLocalFrame(nullptr);
    EXPECT_EQ(vmOutput.find("WARNING"), std::string::npos) << vmOutput;
    registry.reset();
    ZybScratchTest::TearDown();
  }

  void seedInstance(const std::string& name, const std::string& directory) {
    GenRegInstanceRec record = {};
    record.type = GENREG_RECORD_INSTANCE;
    record.mask = GENREG_FIELD_PRODUCT | GENREG_FIELD_INSTANCE | GENREG_FIELD_DIRECTORY;
    memcpy(record.product, "ZYB", 4);
    memcpy(record.instance, name.c_str(), name.size() + 1);
    memcpy(record.directory, directory.c_str(), directory.size() + 1);
    ASSERT_EQ(GlobalReg().Add(GENREG_FIELD_INSTANCE, &record), 0);
  }

  Value read(unsigned long type, const char* component, const std::string& key) {
    Value out;
    char* value = getGlobalRegValue(env, type, component, key.c_str(), &out.raised);
    out.null = value == nullptr;
    if (value) out.text = value;
    delete[] value;
    EXPECT_EQ(env->ExceptionCheck(), out.raised ? JNI_TRUE : JNI_FALSE) << key;
    return out;
  }

  std::unique_ptr<ZybGenRegStore> registry;
};

TEST_F(GlobalRegistryValue, SeededRecordsOfBothTypes) {
  const std::string longKey(200, 'k');
  const std::string longComponent(64, 'c');
  seedInstance("zybinst1", "/home/zybinst1/sqllib");
  zybSeedGlobalRegValue("QVX", "InstanceName", "whinst");
  zybSeedGlobalRegValue("QVX", longKey, "long");
  zybSeedGlobalRegValue("ABC", "DatabaseName", "other component");
  struct Case {
    unsigned long type;
    const char* component;
    std::string key;
    const char* value;
  } cases[] = {
      {1, "ZYB", "zybinst1", "/home/zybinst1/sqllib"},
      {4, "QVX", "InstanceName", "whinst"},
      {4, "QVX", longKey, "long"},             // a 200-character key fits the value record
      {4, "QVX", "DatabaseName", ""},          // only another component has it
      {4, "QVX", "instancename", ""},          // keys match exactly
      {1, "ZYB", "zybinst2", ""},              // absent
      {1, "ZYB", longKey, ""},                 // longer than an instance name: refused
      {4, "QVX", longKey + longKey, ""},       // longer than a value record's key: refused
      {4, longComponent.c_str(), "InstanceName", ""},  // component too long: refused
  };
  for (const Case& c : cases) {
    Value got = read(c.type, c.component, c.key);
    EXPECT_FALSE(got.null) << c.key;
    EXPECT_EQ(got.text, c.value) << c.type << " " << c.key.size();
    EXPECT_FALSE(got.raised) << c.key;
  }
  EXPECT_TRUE(read(2, "ZYB", "zybinst1").null);
}

TEST_F(GlobalRegistryValue, MissingOrUnreadableRegistryGivesAnEmptyValue) {
  Value none = read(4, "QVX", "InstanceName");  // no records file yet
  EXPECT_EQ(none.text, "");
  EXPECT_FALSE(none.raised);
  ASSERT_EQ(mkdir(registry->path.c_str(), 0755), 0);  // a directory where the file belongs
  Value unreadable = read(1, "ZYB", "zybinst1");
  EXPECT_FALSE(unreadable.null);
  EXPECT_EQ(unreadable.text, "");
  EXPECT_FALSE(unreadable.raised);
  EXPECT_EQ(GlobalReg().Get(GENREG_FIELD_PRODUCT, nullptr, nullptr), GENREGBIN_RC_INVALID);
}

TEST_F(GlobalRegistryValue, AnotherRegistryFailureRaisesTheNativeException) {
  zybSeedGlobalRegValue("QVX", "InstanceName", "whinst");
  ZybScopedEnv forced("ZYB_GENREGBIN_FAIL", "Get=0x90000007");
  Value got = read(4, "QVX", "InstanceName");
  EXPECT_EQ(got.text, "");
  ASSERT_TRUE(got.raised);
  jthrowable thrown = env->ExceptionOccurred();
  env->ExceptionClear();
  jclass cls = env->FindClass("com/vorlix/zyb/install/core/ZYBInstallNativeException");
  ASSERT_NE(cls, nullptr);
  ASSERT_TRUE(env->IsInstanceOf(thrown, cls));
  auto text = [&](const char* getter) {
    jstring s = static_cast<jstring>(
        env->CallObjectMethod(thrown, env->GetMethodID(cls, getter, "()Ljava/lang/String;")));
    if (env->ExceptionCheck() || s == nullptr) return std::string("(failed)");
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars;
    env->ReleaseStringUTFChars(s, chars);
    return out;
  };
  EXPECT_EQ(text("getJavaMethod"), "getGlobalRegValue");
  EXPECT_EQ(text("getNativeCall"), " GlobalRegObj::Get");
  const jint code = env->CallIntMethod(thrown, env->GetMethodID(cls, "getReturnCode", "()I"));
  ASSERT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(code, static_cast<jint>(0x90000007));
  // Without an environment nothing can be raised: the value is empty all the same.
  bool raised = true;
  char* value = getGlobalRegValue(nullptr, 4, "QVX", "InstanceName", &raised);
  EXPECT_STREQ(value, "");
  EXPECT_FALSE(raised);
  delete[] value;
}

}  // namespace
