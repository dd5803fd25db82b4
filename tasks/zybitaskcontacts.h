// The contacts task: adds the response file's notification contacts to the
// administration server's contact list and to the notification list of
// their instance.
#ifndef ZYBITASKCONTACTS_H
#define ZYBITASKCONTACTS_H

#include "zybitask.h"

// Needed when the response file names a contact. Walks the contact sections
// in file order: a contact without instance, name or e-mail address is
// skipped with a message; one that cannot be added fails the task (status 2)
// and the walk goes on. Each contact's instance is made current and started,
// and is left so.
class TaskAddContacts : public InstallTask {
 public:
  TaskAddContacts();
  ~TaskAddContacts();

  int execute() override;
  int isNeeded() override;
  int getId() override;

  // Adds the contact to the server's list (host, user and password of a
  // remote list may be empty) and, as the instance's owner, to the
  // instance's notification list. 0 once the server has the contact;
  // otherwise the loader's, the server's or the runner's code.
  int addContact(const char* host, const char* user, const char* password, const char* name,
                 const char* address, int pager, const char* description, int number,
                 const char* instance);
};

#endif
