// The wizard's value source and the locale library's Java strings, in a
// virtual machine started in this process with its JNI checks on: which
// getProperty form is called, the codes, the buffer bound, the masked trace,
// and that each call releases what it obtained.
#include <gtest/gtest.h>
#include <jni.h>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "com_vorlix_zyb_install_gui_wizard_SetupWizardPage.h"
#include "zybenginetest.h"
#include "zybivald.h"
#include "zybitrc.h"
#include "zybivaljret.h"
#include "zybjvm.h"
#include "zyblocale.h"
#include "zybrecorder.h"

namespace {

// One virtual machine for the whole program, started before the first test.
const ::testing::Environment* const kVirtualMachine =
    ZybJavaVM::add({std::string("-Djava.class.path=") + ZYB_JAVA_CLASSES});
JNIEnv*& env = ZybJavaVM::env;
std::string& vmOutput = ZybJavaVM::output();

// Switches the locale's character type for one scope.
class ScopedCharacterLocale {
 public:
  explicit ScopedCharacterLocale(const char* name) : saved(setlocale(LC_CTYPE, nullptr)) {
    EXPECT_NE(setlocale(LC_CTYPE, name), nullptr) << name;
  }
  ~ScopedCharacterLocale() { setlocale(LC_CTYPE, saved.c_str()); }

 private:
  std::string saved;
};

class JavaTest : public ZybEngineTest {
 protected:
  void SetUp() override {
    ZybEngineTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(env, nullptr);
    // A frame of few references: a call that keeps its own makes the JNI
    // checks complain.
    ASSERT_EQ(env->PushLocalFrame(16), 0);
    vmOutput.clear();
  }
  void TearDown() override {
    if (env != nullptr) {
      EXPECT_FALSE(env->ExceptionCheck());
      env->PopLocalFrame(nullptr);
      EXPECT_EQ(vmOutput.find("WARNING"), std::string::npos) << vmOutput;
    }
    ZybEngineTest::TearDown();
  }

  std::u16string charsOf(jstring text) {
    const jsize length = env->GetStringLength(text);
    std::u16string chars(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(&chars[0]));
    return chars;
  }
};

class JavaRetrieverTest : public JavaTest {
 protected:
  void SetUp() override {
    JavaTest::SetUp();
    if (HasFatalFailure()) return;
    fixtureClass = env->FindClass("RspFileInfoFixture");
    ASSERT_NE(fixtureClass, nullptr);
    fixture = env->NewObject(fixtureClass, env->GetMethodID(fixtureClass, "<init>", "()V"));
    ASSERT_NE(fixture, nullptr);
    retriever = IValidatorValueRetrieverJava::getInstance();
    retriever->setJNIEnv(env);
    retriever->setRspFileInfo(fixture);
  }
  void TearDown() override {
    if (retriever != nullptr) {
      retriever->setRspFileInfo(nullptr);
      retriever->setJNIEnv(nullptr);
    }
    JavaTest::TearDown();
  }

  void put(const char* key, const char* value) {
    jstring k = env->NewStringUTF(key);
    jstring v = env->NewStringUTF(value);
    env->CallVoidMethod(fixture, env->GetMethodID(fixtureClass, "put",
                                                  "(Ljava/lang/String;Ljava/lang/String;)V"),
                        k, v);
    ASSERT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(k);
    env->DeleteLocalRef(v);
  }
  std::string takeCalls() {
    jstring calls = static_cast<jstring>(
        env->CallObjectMethod(fixture, env->GetMethodID(fixtureClass, "takeCalls", "()Ljava/lang/String;")));
    EXPECT_FALSE(env->ExceptionCheck());
    const char* chars = env->GetStringUTFChars(calls, nullptr);
    std::string text = chars;
    env->ReleaseStringUTFChars(calls, chars);
    env->DeleteLocalRef(calls);
    return text;
  }

  jclass fixtureClass = nullptr;
  jobject fixture = nullptr;
  IValidatorValueRetrieverJava* retriever = nullptr;
};

TEST_F(JavaRetrieverTest, PrefixChoosesTheGetPropertyForm) {
  put("NAME", "bare");
  put(".NAME", "empty section");
  put("inst1.NAME", "zybone");
  struct Case {
    const char* prefix;
    const char* value;
    const char* call;
  };
  const Case cases[] = {
      {nullptr, "bare", "(NAME)"},
      {"", "empty section", "(|NAME)"},
      {"inst1", "zybone", "(inst1|NAME)"},
  };
  for (const Case& c : cases) {
    char value[32] = {0};
    EXPECT_EQ(retriever->getValue("NAME", c.prefix, value, sizeof(value)), 0) << c.call;
    EXPECT_STREQ(value, c.value);
    EXPECT_EQ(takeCalls(), c.call);
  }
  char value[32] = {0};
  EXPECT_EQ(retriever->getValueVerify("NAME", "inst1", value, sizeof(value)), 0);
  EXPECT_STREQ(value, "zybone");
  EXPECT_EQ(takeCalls(), "(inst1|NAME)");
}

TEST_F(JavaRetrieverTest, CodesAndTheBufferBound) {
  put("EMPTY", "");
  put("SIX", "abcdef");
  put("WORD", "Gr\xc3\xbc\xc3\x9f" "e");
  char value[16];
  struct Case {
    const char* keyword;
    uint32_t size;
    int code;
    const char* value;  // the buffer afterwards
  };
  const Case cases[] = {
      {"ABSENT", sizeof(value), 5018, "kept"},
      {"EMPTY", sizeof(value), 5019, ""},
      {"SIX", 7, 0, "abcdef"},
      {"SIX", 6, 5006, "kept"},
      {"WORD", sizeof(value), 0, "Gr\xc3\xbc\xc3\x9f" "e"},
      {"WORD", 7, 5006, "kept"},
      {"THROWS", sizeof(value), 5020, "kept"},
  };
  for (const Case& c : cases) {
    strcpy(value, "kept");
    EXPECT_EQ(retriever->getValue(c.keyword, nullptr, value, c.size), c.code) << c.keyword << c.size;
    EXPECT_STREQ(value, c.value) << c.keyword << c.size;
    EXPECT_FALSE(env->ExceptionCheck()) << c.keyword;
  }
  // A whole value of any length, through the same bound.
  const std::string longValue(3000, 'w');
  put("LONG", longValue.c_str());
  EXPECT_EQ(retriever->getRealValue("LONG", nullptr), longValue);
  EXPECT_STREQ(retriever->getRealValue("ABSENT", nullptr), "");
}

TEST_F(JavaRetrieverTest, IntegersReadTheirLeadingDigits) {
  put("UID", "12abc");
  put("GID", "abc");
  int32_t number = -1;
  EXPECT_EQ(retriever->getValue("UID", nullptr, &number), 0);
  EXPECT_EQ(number, 12);
  EXPECT_EQ(retriever->getValueVerify("GID", nullptr, &number), 0);
  EXPECT_EQ(number, 0);
  number = -1;
  EXPECT_EQ(retriever->getValue("ABSENT", "inst1", &number), 5018);
  EXPECT_EQ(number, -1);
  EXPECT_EQ(takeCalls(), "(UID)(GID)(inst1|ABSENT)");
}

// Without a source, without a getProperty, or without a Java string of the
// keyword the call answers 5020 and leaves the buffer alone.
TEST_F(JavaRetrieverTest, ValueSourceFailures) {
  char value[16] = "kept";
  retriever->setRspFileInfo(nullptr);
  EXPECT_EQ(retriever->getValue("NAME", nullptr, value, sizeof(value)), 5020);

  jclass objectClass = env->FindClass("java/lang/Object");
  jobject plain = env->NewObject(objectClass, env->GetMethodID(objectClass, "<init>", "()V"));
  retriever->setRspFileInfo(plain);
  for (const char* prefix : {static_cast<const char*>(nullptr), "inst1"}) {
    EXPECT_EQ(retriever->getValue("NAME", prefix, value, sizeof(value)), 5020);
    EXPECT_FALSE(env->ExceptionCheck());
  }

  retriever->setRspFileInfo(fixture);
  {
    // Bytes that are no text in the locale's encoding make no Java string.
    ScopedCharacterLocale utf8("C.UTF-8");
    EXPECT_EQ(retriever->getValue("NAME\xff", nullptr, value, sizeof(value)), 5020);
    EXPECT_EQ(retriever->getValue("NAME", "inst\xff", value, sizeof(value)), 5020);
  }
  EXPECT_EQ(retriever->getValue(nullptr, nullptr, value, sizeof(value)), 5020);
  EXPECT_EQ(takeCalls(), "");
  EXPECT_STREQ(value, "kept");
}

TEST_F(JavaRetrieverTest, SecretValuesAreTracedMasked) {
  put("inst1.Fenced_Password", "s3cret");
  put("KIV_PWD", "hidden");
  put("NAME", "shown");
  ZybRecorder traced;
  URETrace* trace = URETrace::getInstance();
  ASSERT_EQ(trace->addObserver(traced), 0);
  trace->setEnabled(1);
  char value[16];
  EXPECT_EQ(retriever->getValue("Fenced_Password", "inst1", value, sizeof(value)), 0);
  EXPECT_STREQ(value, "s3cret");
  EXPECT_EQ(retriever->getValue("KIV_PWD", nullptr, value, sizeof(value)), 0);
  EXPECT_EQ(retriever->getValue("NAME", nullptr, value, sizeof(value)), 0);
  trace->setEnabled(0);
  trace->deleteObserver(traced);
  std::vector<std::string> values;
  for (const ZybRecordedEvent& record : traced.events) {
    EXPECT_EQ(record.data.find("s3cret"), std::string::npos) << record.function;
    EXPECT_EQ(record.data.find("hidden"), std::string::npos) << record.function;
    if (record.function == "IValidatorValueRetrieverJava::getValue" && record.tpoint == 51) {
      values.push_back(record.data);
    }
  }
  EXPECT_EQ(values, (std::vector<std::string>{"********", "********", "shown"}));
}

// Many calls in one frame: each call gives back its strings and references,
// or the JNI checks would report the frame's capacity exceeded.
TEST_F(JavaRetrieverTest, CallsKeepNoReferences) {
  put("inst1.NAME", "zybone");
  char value[16];
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(retriever->getValue("NAME", "inst1", value, sizeof(value)), 0);
    ASSERT_EQ(retriever->getValue("ABSENT", nullptr, value, sizeof(value)), 5018);
    ASSERT_EQ(retriever->getValue("THROWS", "inst1", value, sizeof(value)), 5020);
  }
  takeCalls();
}

// ---------------------------------------------------------------------------
// Java strings of C texts
// ---------------------------------------------------------------------------

class JavaStringTest : public JavaTest {};

TEST_F(JavaStringTest, TextIsDecodedInTheLocalesEncoding) {
  ScopedCharacterLocale utf8("C.UTF-8");
  struct Case {
    const char* text;
    std::u16string chars;
  };
  const Case cases[] = {
      {"", u""},
      {"plain", u"plain"},
      {"Gr\xc3\xbc\xc3\x9f" "e", u"Gr\u00fc\u00dfe"},
      {"\xf0\x9f\x98\x80!", u"\U0001F600!"},
  };
  for (const Case& c : cases) {
    jstring text = createJavaString(env, c.text);
    ASSERT_NE(text, nullptr) << c.text;
    EXPECT_EQ(charsOf(text), c.chars) << c.text;
    env->DeleteLocalRef(text);
  }
}

TEST_F(JavaStringTest, NoStringForWhatIsNoText) {
  {
    ScopedCharacterLocale utf8("C.UTF-8");
    for (const char* text : {"\xff", "ab\xc3", "\xed\xa0\x80", "\xc0\x80"}) {
      EXPECT_EQ(createJavaString(env, text), nullptr) << text;
      EXPECT_FALSE(env->ExceptionCheck());
    }
  }
  {
    // The C locale's characters are those of ASCII.
    ScopedCharacterLocale plain("C");
    jstring ascii = createJavaString(env, "ascii");
    ASSERT_NE(ascii, nullptr);
    EXPECT_EQ(charsOf(ascii), u"ascii");
    env->DeleteLocalRef(ascii);
    EXPECT_EQ(createJavaString(env, "Gr\xc3\xbc\xc3\x9f" "e"), nullptr);
  }
  EXPECT_EQ(createJavaString(env, nullptr), nullptr);
  EXPECT_EQ(createJavaString(nullptr, "text"), nullptr);
}

// A page validation lends its environment to the value source for the call
// only: a read after the native returned answers 5020.
TEST_F(JavaRetrieverTest, APageValidationLendsTheEnvironmentForTheCallOnly) {
  put("KEY", "value");
  char buffer[16] = {0};
  ASSERT_EQ(retriever->getValue("KEY", nullptr, buffer, sizeof(buffer)), 0);
  EXPECT_EQ(Java_com_vorlix_zyb_install_gui_wizard_SetupWizardPage_validateNative(
                env, nullptr, nullptr, VALIDATOR_ID_CONTACT_LIST, nullptr),
            0);
  memset(buffer, 0, sizeof(buffer));
  EXPECT_EQ(retriever->getValue("KEY", nullptr, buffer, sizeof(buffer)), 5020);
  EXPECT_STREQ(buffer, "");
  takeCalls();
}

}  // namespace
