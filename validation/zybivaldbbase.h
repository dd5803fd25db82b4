// The database checks base: the abstract base of the steps that check one
// database the install uses or creates for a product role. It holds the
// database's location mode and role and offers the checks the role steps
// combine: location, name and instance, user and password, schema, and host
// and service of a remote database. Each check reads within the step's
// section (its prefix, the DATABASE section's name), makes its message on a
// failure, hands it to the caller and answers a result code: 1 for a failure
// in a silent install, 4 or 5 in the wizard.
#ifndef ZYBIVALDBBASE_H
#define ZYBIVALDBBASE_H

#include <cstdint>
#include "zybivalfail.h"

// Has no step id of its own: each role step answers its own.
class IValidatorDBBase : public IValidatorFailingStep {
 public:
  enum DB_MODE : int32_t { LOCAL = 0, REMOTE = 1, NOT_SET = 2 };

  IValidatorDBBase();
  ~IValidatorDBBase() override;

  int isValid(char** message) override = 0;
  unsigned long getID() const override = 0;

  void setDBMode(DB_MODE mode);
  DB_MODE getDBMode() const;

  // Each check: 0, or a failure code with the message pointer set to the
  // step's message.
  // LOCATION: sets the mode on success.
  int isValidDBLocation(char** message);
  // DATABASE_NAME, INSTANCE and that instance section's NAME; a local
  // database must not be known to the instance as a remote entry only.
  int isValidDBNameInstance(char** message);
  // USERNAME and PASSWORD; for a database that is not remote the password
  // must be the account's, or the one the install creates the account with.
  int isValidDBUserPasswd(char** message);
  // The schema keyword, without section.
  int isValidDBSchema(char** message, const char* schemaKeyword);
  // SYSTEM_NAME and SVCENAME of a remote database; -1 when the role text
  // is not in the catalogue.
  int isValidDBHostService(char** message);

  // 0 when the instance has the database as its own, 5021 when it does not
  // know it (a new database, or a new instance), -1 when it knows it only
  // as a remote entry.
  int isLocalDB(const char* instanceName, const char* dbName);
  // 1 with the password the install creates the account with in the buffer
  // (size bytes; left as it was when that cannot be read), 0 when the
  // install creates no account of that name.
  int isUserInRspFile(const char* userName, char* password, uint32_t size);

 protected:
  // 1 in a silent install, 5 in the wizard: a value the page needs is missing.
  static int missingResult();
  // Whether a read found the keyword absent or without a value.
  static bool absentOrEmpty(int rc);
  // 0 with a section; else the missing-section message and isValidPrefix's code.
  int requireSection();
  // The pointer keyword's value (without section) into value; the read's code.
  int readPointer(const char* keyword, char* value, uint32_t size);
  // In a silent install, the section of the pointer keyword: 0 with it as
  // the step's prefix, or with absent set when there is no pointer (nothing
  // to check); otherwise 1 with the message: the unreadable one (tokens the
  // keyword when keywordToken, then the value as read) or 5525.
  int selectPointedSection(const char* keyword, int unreadable, bool keywordToken, bool* absent);
  // The start of a role step whose database a pointer keyword names: its
  // section as selectPointedSection takes it, then requireSection and
  // isValidDBLocation. 0 with the mode set, or with absent set when there is
  // no pointer; otherwise the code of the first that failed.
  int locatePointedDatabase(const char* keyword, int unreadable, bool keywordToken, bool* absent,
                            char** message);
  // Makes the DATABASE section whose name equals the pointer's value (exact
  // comparison) the step's prefix; 0, or 1 with the message when none does.
  int takePointedSection(const char* pointer, const char* keyword);
  // The not-local message with the qualified LOCATION keyword and its whole
  // value as tokens; answers 1 or 5.
  int failNotLocalLocation();

  DB_MODE dbMode;
  int32_t dbRole;

 private:
  int checkLocation();
  int checkNameInstance();
  int checkUserPasswd();
  int checkPassword(const char* user, const char* password);
  int checkSchema(const char* schemaKeyword);
  int checkHostService();
  // Whether the section names the account; then its password into the buffer.
  int matchAccount(const char* section, const char* nameKeyword, const char* passwordKeyword,
                   const char* userName, char* password, uint32_t size);
};

#endif
