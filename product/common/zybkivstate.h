// The state the product keeps of its administration server, in files, so
// that what one process did a later one sees:
//   the install record (ZYB_KIV_RECORD, default /var/zyb/kiv/zybkiv.rec):
//       "directory<TAB>DIR" and "user<TAB>USER" lines, written by kivcrt,
//       removed by zybkivcfg's drop. ZYB_KIV_DIR (with ZYB_KIV_USER) stands
//       for a record when set.
//   in the server's directory:
//       zybadmin.running  present while the server runs (zybadmin start
//                         makes it, the control library's stop removes it)
//       zybkivcfg.dat     configuration values, "NUMBER<TAB>VALUE" lines
//       zybcontacts       the contact list, "NAME<TAB>ADDRESS<TAB>PAGER<TAB>
//                         HOST<TAB>DESCRIPTION" lines (no password, ever)
#ifndef ZYBKIVSTATE_H
#define ZYBKIVSTATE_H

#include <string>
#include <utility>
#include <vector>
#include "zybstandinlines.h"

struct KivRecord {
  std::string directory;
  std::string user;
};

struct KivContact {
  std::string name;
  std::string address;
  std::string pager;  // "0" or "1"
  std::string host;   // empty for the local list
  std::string description;
};

// Codes the stand-ins answer for the server's own refusals.
enum : int {
  KIV_STANDIN_NOT_CONFIGURED = -4400,  // no install record, or its directory is gone
  KIV_STANDIN_BAD_VALUE = -4401,       // a value a state file cannot hold (tab, line feed)
  KIV_STANDIN_IO = -4402,              // a state file could not be read or written
  KIV_STANDIN_TOO_LONG = -4403,        // a value or answer longer than its place
  KIV_STANDIN_NOT_RUNNING = 4410,      // the stop of a server that does not run
};

std::string kivRecordPath();
// 0 with the record in *out, KIV_STANDIN_NOT_CONFIGURED when there is none,
// or KIV_STANDIN_IO when the record is refused or cannot be read.
int kivLoadRecord(KivRecord* out);
// True with the record in *out when one exists and could be read.
bool kivReadRecord(KivRecord* out);
// 0 or an errno value; the record's directory must exist for the server to
// count as configured (kivConfigured).
int kivWriteRecord(const KivRecord& record);
// 0, ENOENT when there is none, or an errno value.
int kivRemoveRecord();
// 0 with the record when it names a directory that exists (a link there is
// no directory of the server), else as kivLoadRecord, or
// KIV_STANDIN_NOT_CONFIGURED for a directory that is not there.
int kivFindServer(KivRecord* out);
// True when kivFindServer finds the server.
bool kivConfigured(KivRecord* out);

std::string kivRunningMark(const KivRecord& record);
bool kivIsRunning(const KivRecord& record);
// Removes the running mark through a descriptor of the server's directory
// (a link there is removed, never what it names); 0 or an errno value.
int kivClearRunning(const KivRecord& record);

// The longest configuration value, terminator included: what a reader's
// buffer must hold.
const size_t KIV_VALUE_SIZE = 1024;

// The state files lie in the server's directory, which belongs to the
// server's account: they are read and written through a descriptor of that
// directory, taken without following a link, and a file there that is a
// link, a FIFO, another owner's (neither the running user's nor the
// account's), has further names or is larger than a state file grows is
// refused (KIV_STANDIN_IO), never taken for an empty one. A change reads and
// rewrites the file through the same descriptor and leaves it as it was
// when it cannot be read.

// Configuration values by parameter number; setting one replaces it.
// 0 or a KIV_STANDIN_ code.
int kivSetValue(const KivRecord& record, int parameter, const std::string& value);
// The values into *values; 0 or KIV_STANDIN_IO.
int kivReadValues(const KivRecord& record, std::vector<std::pair<int, std::string>>* values);

// A name added again replaces its entry. 0 or a KIV_STANDIN_ code.
int kivAddContact(const KivRecord& record, const KivContact& contact);
// The contacts into *contacts; 0 or KIV_STANDIN_IO.
int kivReadContacts(const KivRecord& record, std::vector<KivContact>* contacts);

// Other files of such lines (the install record, the processor's
// notification list in an instance directory), reached through a
// descriptor of their directory and read by the guard as the state files
// are (product/common/zybstandinlines.h).
// The lines split at tabs into *lines (none when it does not exist); 0 or
// KIV_STANDIN_IO for a file that is refused or cannot be read.
int kivReadLines(const std::string& path, StandinLines* lines);
// Rewrites the file whole with the lines; 0 or an errno value. A file the
// superuser makes in another account's directory belongs to that account.
int kivWriteLines(const std::string& path, const StandinLines& lines);
// True when the text can stand as one field of a state file.
bool kivFieldFits(const std::string& text);

#endif
