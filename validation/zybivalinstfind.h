// The instance an instance step checks: the engine's own instance of the
// section's name, else a new one of that name the step owns for the check.
#ifndef ZYBIVALINSTFIND_H
#define ZYBIVALINSTFIND_H

#include <cstdint>

class Instance;

// 0 with the instance in out and owns set to 1 when it was made for the check
// (the caller deletes it), 0 when it is the manager's; 2 without an instance
// manager, or when no instance could be made (traced).
int iFindStepInstance(const char* name, Instance** out, int32_t* owns);

#endif
