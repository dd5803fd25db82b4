// Traps that an unprivileged account plants, before a root install, at a
// name in a directory every account can write (/tmp inside the sandbox): a
// symbolic link to a file of root's, a FIFO, or a regular file of its own.
// What shows that the install left them alone is their ZybFileState.
#ifndef ZYBPLANTED_H
#define ZYBPLANTED_H

#include <string>
#include "zybtrap.h"

enum class ZybTrapKind { LINK, FIFO, FOREIGN_FILE };

// The trap's name as a test reports it.
const char* zybTrapName(ZybTrapKind trap);

// Plants the trap at path as the account (made with useradd when it is
// missing): a link to target, a FIFO, or a file holding ZYB_PLANTED_TEXT.
// Runs as the account (zybAsAccount); true on success.
bool zybPlantAs(const char* account, ZybTrapKind trap, const std::string& path,
                const std::string& target = std::string());

extern const char* const ZYB_PLANTED_TEXT;

#endif
