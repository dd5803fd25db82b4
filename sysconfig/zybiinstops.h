// The engine's operations on database-engine instances: which instance is
// current in the engine's client library, whether one runs, starting and
// stopping one, cataloguing nodes, DCS entries and databases in the current
// instance, and the text of an SQL state. All but the start call functions
// of the product's engine library; the start runs the instance's own start
// command as its owner.
#ifndef ZYBIINSTOPS_H
#define ZYBIINSTOPS_H

#include "zybiexport.h"
#include "zybisys.h"

// Buffer of a current-instance name: 8 characters and the terminator.
const int ZYB_CURRENT_INSTANCE_SIZE = 9;

// Instance wrappers (zybiinst.cpp).
unsigned int iIsInstanceActive(const char* name, int node);
int iSwitchCurrentZYBInstance(const char* name);
int iGetCurrentZYBInstance(char* name, struct sqlca* ca);
int iStartZYBInstance(const char* name);
int iStopZYBInstance(const char* name);

// Cataloguing in the current instance (zybilist2.cpp).
int iCatalogTCPIPNode(const char* node, const char* host, const char* service);
int iCatalogDCSDatabase(const char* database, const char* target);
int iCatalogDataBase(const char* name, const char* alias, unsigned char entryType, const char* node,
                     const char* path);

extern "C" {
// The message text of an SQL state into the buffer (zybilist2.cpp).
URE_EXPORT int iGetSQLStateMsg(char* buffer, short bufferSize, short lineWidth, char* sqlstate);
}

#endif
