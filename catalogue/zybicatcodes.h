// Return codes and message numbers of the catalogue and the package task, each named once
// (CAT_ prefix); the engine core's general codes are in zybicodes.h.
#ifndef ZYBICATCODES_H
#define ZYBICATCODES_H

#include "zybicodes.h"

// enum : int { PREFIX_WHAT_IT_MEANS = number, ... } as the area's code grows.

// Messages of the package task.
enum : int {
  CAT_MSG_PACKAGE_FAILED = 5207,  // a package failed; the run's packages are removed again
  CAT_MSG_NOT_ON_MEDIA = 5208,    // a needed package is neither installed nor on the media
};

// What the package-tool driver and the package task tell the user about the
// install media and about rollbacks.
enum : int {
  CAT_MSG_MEDIA_NOT_READ = 5209,          // not every package of the media could be read
  CAT_MSG_MEDIA_NAME_REFUSED = 5210,      // a package file name the tool cannot take as written
  CAT_MSG_PACKAGE_LEFT_INSTALLED = 5211,  // a rollback could not erase a package
  CAT_MSG_MEDIA_PATH_REFUSED = 5212,      // a media path the tool cannot take as written
};

#endif
