// Visibility of the library's exported symbols: everything else is hidden.
#ifndef ZYBIEXPORT_H
#define ZYBIEXPORT_H

#define URE_EXPORT __attribute__((visibility("default")))

#endif
