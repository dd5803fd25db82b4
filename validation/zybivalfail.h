// What the steps of a family share beside the step base: making the message
// of a failure and answering its result, and the mode the check runs in. No
// step id and no fields of its own.
#ifndef ZYBIVALFAIL_H
#define ZYBIVALFAIL_H

#include <functional>
#include "zybivald.h"

class IValidatorFailingStep : public IValidatorStep {
 protected:
  // Makes the message from the installer's catalogue (with a null token its
  // numbered marker, if any, reads empty), traces the failure and answers
  // result.
  int fail(int number, const char* token, int result);
  // The same with the tokens of the holder (null: none).
  int failWithTokens(int number, MsgTokenHolder* tokens, int result);
  // The same from the engine's catalogue, without tokens (a C conversion in
  // the text is filled in afterwards).
  int failFormatted(int number, int result);
  // The same with the token in the text's numbered marker, or the marker
  // left empty when the token is null, so that the text reads whole.
  int failFormatted(int number, const char* token, int result);
  // Hands out the message of a result that is not valid; answers rc.
  int handOut(int rc, char** message);
  // Whether the silent install drives the check (else the wizard does).
  static bool isSilent();
  // 1 in a silent install, 4 in the wizard: a value is invalid.
  static int invalidResult();
  // Whether one of the values of the section keyword (INSTANCE, NEW_NODE)
  // equals the value without regard to case.
  static bool isListedValue(const char* sectionKeyword, const char* value);
  // Walks the values of the bare keyword in response-file order, each read
  // into size bytes (at most 1024), until matches answers true for one;
  // answers whether one did. The walk ends at the first read that fails.
  static bool findListedValue(const char* keyword, uint32_t size,
                              const std::function<bool(const char*)>& matches);

 private:
  int failFormattedWith(int number, MsgTokenHolder* tokens, int result);
};

#endif
