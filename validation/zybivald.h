// The validator step base: every check of response-file or wizard values
// derives from IValidatorStep, which gives it a section prefix, a value
// source, a message buffer filled from the message catalogues and the
// common result codes (zybivalcodes.h). The step id is the contract between
// the wizard's pages and the engine: it never changes for a class.
#ifndef ZYBIVALD_H
#define ZYBIVALD_H

#include <cstdint>
#include "zybitrc.h"
#include "zybivalcodes.h"
#include "zybivalret.h"

class MsgTokenHolder;

// Step ids (the values of getID; the wizard asks for steps by them).
enum : unsigned long {
  VALIDATOR_ID_DATABASE = 8,
  VALIDATOR_ID_DB_METADATA = 15,
  VALIDATOR_ID_DB_WHC = 16,
  VALIDATOR_ID_DB_TOOLS_CATALOG = 17,
  VALIDATOR_ID_DB_YERK = 18,
  VALIDATOR_ID_DB_METADATA_SCHEMA = 19,
  VALIDATOR_ID_DB_SATELITE = 20,
  VALIDATOR_ID_BASE_USER = 21,
  VALIDATOR_ID_FENCED_USER = 22,
  VALIDATOR_ID_KIV_USER = 23,
  VALIDATOR_ID_DB_WHC_SCHEMA = 27,
  VALIDATOR_ID_DB_TOOLS_SCHEMA = 28,
  VALIDATOR_ID_DB_SAME_AS_TOOLS = 29,
  VALIDATOR_ID_SILENT_INSTALL = 33,
  VALIDATOR_ID_CONTACT_LIST = 1600,
  VALIDATOR_ID_INSTANCE_USER = 2400,
  VALIDATOR_ID_PROTOCOL = 2600,
  VALIDATOR_ID_INSTANCE_PROPERTIES = 2700,
  VALIDATOR_ID_CONTACT = 3900,
  VALIDATOR_ID_TIRV_TCPIP = 5000,
  VALIDATOR_ID_BACKUP = 5100,
  VALIDATOR_ID_ORACLE = 11100,
  VALIDATOR_ID_SYBASE = 11200,
  VALIDATOR_ID_MARBEL = 11300,
  VALIDATOR_ID_SQLSERVER = 11400,
};

class IValidatorStep {
 public:
  IValidatorStep();

  // The check: a result code; on failure the message pointer points at the
  // step's message when it made one, and is left as it was otherwise.
  virtual int isValid(char** message) = 0;
  virtual unsigned long getID() const = 0;
  // A step list built for one run is freed through the base.
  virtual ~IValidatorStep();

  void setValueRetriever(IValidatorValueRetriever* retriever);
  IValidatorValueRetriever* getValueRetriever() const;
  // The section under which the step reads its keywords; a prefix that does
  // not fit is refused and the step is left without one.
  void setPrefix(const char* text);
  const char* getPrefix() const;

  // 0, the pointer set to the message; 5011 (pointer unchanged) without one.
  int getMessage(char** message);
  // Set once a message came from the engine's catalogue: such messages are
  // printed as they stand, never wrapped.
  uint8_t isFormatedErrMsg() const;

 protected:
  // Value reads through the retriever; 5230 without one.
  int getControlValue(const char* keyword, const char* prefix, char* buffer, uint32_t size);
  int getControlValue(const char* keyword, const char* prefix, int32_t* value);
  int getControlValueVerify(const char* keyword, const char* prefix, char* buffer, uint32_t size);
  int getControlValueVerify(const char* keyword, const char* prefix, int32_t* value);
  // The whole value; an empty text without a retriever.
  char* getControlRealValue(const char* keyword, const char* prefix);

  // The message from the installer's catalogue, or from the engine's (which
  // marks the step's messages as formatted). A failed lookup leaves its
  // fallback text.
  void populateErrorString(int number, MsgTokenHolder* tokens);
  void populateXIQErrorString(int number, MsgTokenHolder* tokens);
  // Puts the text into the current message's "%s" (the engine catalogue's
  // mark for a text); the text is never read as a format.
  void insertXIQErrorStringToken(const char* text);

  // 0 with a prefix; without one 1 in a silent install, 5 in the wizard.
  int isValidPrefix() const;

  char* errorString;
  uint32_t errorSize;
  IValidatorValueRetriever* valueRetriever;
  uint8_t formatted;
  char prefix[1023];

 private:
  IValidatorStep(const IValidatorStep&) = delete;
  IValidatorStep& operator=(const IValidatorStep&) = delete;

  typedef int (*MessageLookup)(int, char*, int, MsgTokenHolder*);
  void populate(int number, MsgTokenHolder* tokens, uint32_t firstSize, MessageLookup lookup);
  bool allocateMessage(uint32_t size);
};

// The constructor and destructor of a step class that keeps nothing of its
// own: both only traced.
#define VALIDATOR_STEP_LIFETIME(Class)                    \
  Class::Class() { URETraceScope t(#Class "::" #Class); } \
  Class::~Class() { URETraceScope t(#Class "::~" #Class); }

// The getID of a step class: traced, answering its id.
#define VALIDATOR_STEP_ID(Class, id)                 \
  unsigned long Class::getID() const {               \
    URETraceScope t(#Class "::getID");               \
    return static_cast<unsigned long>(t.ret(id));    \
  }

#endif
