// Return codes and message numbers of the Java bridge, each named once.
#ifndef ZYBIJNICODES_H
#define ZYBIJNICODES_H

// Codes the natives answer or raise in the native exception.
enum : int {
  JNI_RC_FAILED = -1,                // a native's failure value for a missing argument
  JNI_RC_TEST_EXCEPTION = 64,        // code of the exception testException raises
  JNI_RC_OBSERVER_REGISTERED = 5009, // the observer is registered already
  JNI_RC_OBSERVERS_FULL = 5010,      // no room for another observer
  JNI_RC_SERVICES_UNAVAILABLE = 5116,// the services file cannot be worked on
};

// Codes of the product's global registry (the registry library's own).
enum : unsigned int {
  JNI_GREG_NO_RECORD = 0x900001F6u,  // no matching record
  JNI_GREG_CANNOT_OPEN = 0x900001C5u,// the registry cannot be opened
};

#endif
