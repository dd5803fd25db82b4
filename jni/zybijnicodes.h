// Return codes and message numbers of the Java bridge, each named once.
#ifndef ZYBIJNICODES_H
#define ZYBIJNICODES_H

// Codes the natives answer or raise in the native exception.
enum : int {
  JNI_RC_FAILED = -1,                // a native's failure value for a missing argument
  JNI_RC_TEST_EXCEPTION = 64,        // code of the exception testException raises
};

// Codes of the product's global registry (the registry library's own).
enum : unsigned int {
  JNI_GREG_NO_RECORD = 0x900001F6u,  // no matching record
  JNI_GREG_CANNOT_OPEN = 0x900001C5u,// the registry cannot be opened
};

#endif
