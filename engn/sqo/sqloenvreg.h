// The registry object: the instance list ("profiles.reg") read into memory
// with the profiles loaded from it, and the operations that create, register,
// unregister, clear and delete what the registry holds.
//
// Instance list format: one name a line; blank lines and lines whose first
// non-blank character is '#' are skipped; the name is the line's first word,
// cut to 11 characters. In memory the names stand in the reverse order of
// the file's lines (each name read goes in front).
#ifndef SQLOENVREG_H
#define SQLOENVREG_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sqloenvprf.h"

struct EnvNode {
  int32_t node = 0;
  std::unique_ptr<SEnvProfile> profile;  // null until loaded
};

struct EnvInstance {
  char name[ENV_INSTANCE_SIZE] = {};
  std::unique_ptr<SEnvProfile> profile;        // null until loaded
  std::vector<std::unique_ptr<EnvNode>> nodes;  // newest first
  EnvNode* lastNode = nullptr;
};

struct EnvRegistry {
  EnvLocation listPath;
  int32_t count = 0;
  int32_t loaded = 0;
  std::unique_ptr<SEnvProfile> global;
  std::vector<std::unique_ptr<EnvInstance>> instances;  // front first
  EnvInstance* lastInstance = nullptr;
};

int EnvRegOpen(EnvRegistry** out);
int EnvRegRefresh(EnvRegistry* registry);
int EnvRegClose(EnvRegistry* registry);
int EnvRegCreate();
int EnvRegDelete();
int EnvRegGetInstance(EnvRegistry* registry, int position, char* name);
int EnvRegAddInstance(EnvRegistry* registry, const char* instance, int node);
int EnvRegDelInstance(EnvRegistry* registry, const char* instance, int node);
int EnvRegClrInstance(EnvRegistry* registry, const char* instance, int node);
int EnvRegGetProfile(EnvRegistry* registry, const char* instance, int node, SEnvProfile** out);
// The cached profile when it is loaded, else null; loads nothing.
SEnvProfile* EnvRegCachedProfile(EnvRegistry* registry, const char* instance, int node);
// The instance of that name (exact compare), or null.
EnvInstance* EnvRegFind(EnvRegistry* registry, const char* instance);

// The global registry's record of an instance, as added (with the
// instance directory and install path) or as deleted (the name only).
void EnvRegBuildInstanceRec(const char* instance, bool forAdd, struct GenRegInstanceRec* record);

#endif
