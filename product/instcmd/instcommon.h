// What the instance commands share: the install path they belong to, the
// accounts they are given, the instance directory they lay out in the
// owner's home and the profile registry's list of instances.
#ifndef INSTCOMMON_H
#define INSTCOMMON_H

#include <sys/types.h>
#include <string>
#include <utility>
#include <vector>
#include "zybstandinowned.h"
#include "zybstandinpath.h"

// 1 when the profile registry lists the instance.
int standinIsRegistered(const char* name);
// 0, or the registry's code after a message.
int standinRegister(const char* name);

// Lays out the instance directory ~OWNER/sqllib, owned by the owner, without
// following links: ctrl/.instuse, cfg/ (the instance's configuration files), zybsystm (the template of the install
// path's cfg, the service name at offset 100), adm/zybstart (the install
// path's, when it has one), lib and bin linked to the install path's.
// 0, or 1 after a message on standard error.
int standinLayInstance(const StandinAccount& owner, const std::string& installPath,
                       const char* templateName, const char* service);

// Copies the install path's adm/NAME, when it has one, into the owner's
// instance directory (adm/NAME, owned by the owner). 0, or 1 after a message.
int standinCopyAdmCommand(const StandinAccount& owner, const std::string& installPath,
                          const char* name);

// The instance directory of an owner: 0 with an open descriptor of it, or 1
// after a message when it is missing or not a directory.
int standinOpenInstanceDir(const StandinAccount& owner, int* fd);

// The words of a create command: "-d" (taken and ignored), the value options
// listed (each "-x VALUE") and one instance name. true with *name set (null
// when none was given); false with *error saying what was wrong.
bool standinParseCreateWords(int argc, char** argv,
                             const std::vector<std::pair<std::string, std::string*>>& options,
                             const char** name, std::string* error);

// Records the call's words ("name arg arg ...", escaped).
void standinRecordArgs(int argc, char** argv, const char* name);

// 1 when the instance runs (its running mark), or a test says so
// (isysIsInstanceActive).
int standinInstanceRunning(const char* name);

#endif
