// The contacts task: adds the response file's notification contacts to the
// administration server's contact list and to the notification list of
// their instance.
#ifndef ZYBITASKCONTACTS_H
#define ZYBITASKCONTACTS_H

#include "zybitask.h"

// The walk over the response file's contacts makes each contact's instance
// current and starts it, which comes with the instance manager's switch and
// start; until then the task never asks to run. Adding one contact stands.
class TaskAddContacts : public PendingInstallTask {
 public:
  TaskAddContacts();
  ~TaskAddContacts();

  // Adds the contact to the server's list (host, user and password of a
  // remote list may be empty) and, as the instance's owner, to the
  // instance's notification list. 0 once the server has the contact;
  // otherwise the loader's, the server's or the runner's code.
  int addContact(const char* host, const char* user, const char* password, const char* name,
                 const char* address, int pager, const char* description, int number,
                 const char* instance);
};

#endif
