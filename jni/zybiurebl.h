// The native listener list: native callbacks that receive the records Java
// sends down, and the virtual machine the bridge was set up with.
#ifndef ZYBIUREBL_H
#define ZYBIUREBL_H

#include <jni.h>
#include "zybiexport.h"
#include "zybiinfo.h"

typedef void (*UREListenerFunc)(const UREBaseInfo* record);

// Appends a callback at the end of the list.
void addListenerFunc(UREListenerFunc callback);
// Unlinks the first node holding the callback; nothing when none does.
void removeListenerFunc(UREListenerFunc callback);
// Calls every callback, first to last, with the record.
void iNotifyListenerFuncs(const UREBaseInfo* record);

// Set once by the bridge's set-up native; never cleared.
extern "C" URE_EXPORT JavaVM* jvm;

#endif
