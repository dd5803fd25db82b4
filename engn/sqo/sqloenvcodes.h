// Return codes of the profile registry, the node registry and the variable
// layer, each named once. They are 32-bit codes of the operating-system
// layer (negative as signed numbers), passed through to callers unchanged.
#ifndef SQLOENVCODES_H
#define SQLOENVCODES_H

// Profile registry, node registry and registry variables.
enum : int {
  SQLO_OK = 0,
  SQLO_RC_FILE_OP = static_cast<int>(0x870f0101u),        // refused or invalid file operation
  SQLO_RC_BAD_ARGUMENT = static_cast<int>(0x870f0102u),   // bad index, name, action or pointer
  SQLO_RC_NO_MEMORY = static_cast<int>(0x870f0103u),
  SQLO_RC_NOT_SET = static_cast<int>(0x870f0104u),        // variable has no value
  SQLO_RC_NO_MORE = static_cast<int>(0x870f0105u),        // end of an enumeration
  SQLO_RC_NO_REGISTRY = static_cast<int>(0x870f0107u),    // instance list missing
  SQLO_RC_NOT_REGISTERED = static_cast<int>(0x870f0108u), // instance not registered
  SQLO_RC_NO_NODE = static_cast<int>(0x870f0109u),        // node or node record missing
  SQLO_RC_RETRIES_USED = static_cast<int>(0x870f010au),   // file operation failed every attempt
  SQLO_RC_ALREADY_SET = static_cast<int>(0x870f010cu),    // already in the environment
  SQLO_RC_NO_NODE_LIST = -301,                            // instance has no node list
  SQLO_RC_NODE_EXISTS = -302,                             // node already registered
  SQLO_RC_NODE_FILE_MISSING = -303,                       // node list or key file missing
};

// Diagnostic-log identifiers of the global-registry calls, and the codes
// logged for a failed install-path query.
enum : unsigned {
  SQLO_LOG_FUNCTION = 0x82a0083u,
  SQLO_PROBE_VERSION = 0x82a006au,
  SQLO_PROBE_INSTALL_PATH = 0x82a0088u,
  SQLO_PROBE_GENREG = 0x82a001bu,
  SQLO_PLATFORM_NO_PATH = 0x870f00b6u,
  SQLO_PLATFORM_NO_ACCESS = 0x800f003bu,
  SQLO_LOGGED_NO_PATH = 0x9000001au,
  SQLO_LOGGED_NO_ACCESS = 0x90000020u,
  SQLO_LOGGED_PATH_FAILED = 0x90000007u,
};

#endif
