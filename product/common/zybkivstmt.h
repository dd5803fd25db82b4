// The processor's statements on the administration server and on an
// instance's notification list, answered from their state files:
//   GET ADMIN CONFIGURATION       one line "NAME = VALUE" per value set
//                                 (KIVADM_GRP, SMTP_SERVER,
//                                 CONTACT_LIST_HOSTNAME, else the number)
//   GET CONTACTS                  one line "NAME <ADDRESS>" per contact of
//                                 the server's local list
//   UPDATE NOTIFICATION LIST ADD CONTACT 'NAME'
//                                 adds the name (a literal whose single
//                                 quotes are doubled) to the notification
//                                 list of the statement's instance; SQL code
//                                 22013 when it is on the list already
//   GET NOTIFICATION LIST         one line per name on that list
// The statement's instance is the processor's own (ZYBINSTANCE, else the
// calling user) unless its caller names another; its list is "zybnotify" in
// the instance's directory (the owner's home "/sqllib"), one name a line.
#ifndef ZYBKIVSTMT_H
#define ZYBKIVSTMT_H

#include "zybclpanswer.h"
#include "zybstatement.h"

// True when the statement is one of these; *answer is then its answer.
bool zybAdminStatement(const ZybStatement& statement, ClpAnswer* answer);

#endif
