// Return codes and message numbers of the engine core, each named once. The
// program's codes double as numbers of the installer's message catalogue, so
// a name says what the code reports; the numbers are fixed.
#ifndef ZYBICODES_H
#define ZYBICODES_H

enum : int {
  URE_OK = 0,
  URE_RC_CATALOGUE_MISSING = 5001,   // catalogue or library cannot be loaded
  URE_RC_NO_MEMORY = 5002,
  URE_RC_TYPE_NOT_SUPPORTED = 5003,  // value type of a response-file read
  URE_RC_NOT_FOUND_ID = 5005,        // number or identifier not found
  URE_RC_BUFFER_TOO_SMALL = 5006,
  URE_RC_KEYWORD_ABSENT = 5018,
  URE_RC_KEYWORD_NO_VALUE = 5019,
  URE_RC_RSP_INVALID = 5020,
  URE_RC_NOT_FOUND = 5021,
  URE_RC_END_OF_TASKS = 5029,
  URE_RC_FILE_OPEN_FAILED = 5054,
  URE_RC_RUN_FATAL = 5078,           // a task failed fatally
  URE_RC_RUN_FAILED = 5079,          // some task failed
};

// What the package-tool driver and the package task tell the user about the
// install media and about rollbacks, and the exit code the log records.
enum : int {
  URE_MSG_MEDIA_NOT_READ = 5209,          // not every package of the media could be read
  URE_MSG_MEDIA_NAME_REFUSED = 5210,      // a package file name the tool cannot take as written
  URE_MSG_PACKAGE_LEFT_INSTALLED = 5211,  // a rollback could not erase a package
  URE_MSG_MEDIA_PATH_REFUSED = 5212,      // a media path the tool cannot take as written
  URE_MSG_EXIT_CODE = 5404,               // the silent install's exit code, in the log
};

#endif
