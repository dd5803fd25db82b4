// The product's registry library (libzybgenreg): text registries kept in
// files of the system, read and changed through one class per kind of file.
//   GenRegText      the calls every text registry answers
//   GenRegFile      a registry over one file, with a scan of its entries
//   GenRegServices  the services file ("/etc/services"), tcp entries by name or port
//   GenRegVarVal    a name=value file (an instance's use file, for one)
// Every change (Add, Change, Delete) is in the file when the call returns;
// the file is rewritten whole through the atomic rewriter, so a failed call
// leaves it as it was. Codes are 0 or one of the GENREG_RC_ values below
// (ecfErrorGetDescription of libzybosse has their texts).
#ifndef ZYBGENREG_H
#define ZYBGENREG_H

#include <netdb.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#include <string>
#endif

// Codes of the registry library.
// The scan holds no further matching entry.
#define GENREG_RC_NOT_FOUND ((int)0x900001be)
// No entry matches the key.
#define GENREG_RC_NO_SUCH_ENTRY ((int)0x900001f6)
// The entry already holds these values (nothing was written).
#define GENREG_RC_UNCHANGED ((int)0x900001f7)
// The file does not exist or is not a regular file.
#define GENREG_RC_FILE_MISSING ((int)0x900001c1)
// The file could not be read.
#define GENREG_RC_READ_FAILED ((int)0x900001c2)
// The file could not be rewritten; it was left as it was.
#define GENREG_RC_WRITE_FAILED ((int)0x900001c3)
// GetNext or CloseScan without an open scan.
#define GENREG_RC_NO_SCAN ((int)0x900001c4)
// The registry's file cannot be opened or read (the global registry's records).
#define GENREG_RC_CANNOT_OPEN ((int)0x900001c5)
// The record lacks what the call needs, or holds a text the file cannot hold.
#define GENREG_RC_BAD_RECORD ((int)0x900001ca)
// A match mask the call does not take.
#define GENREG_RC_BAD_MASK ((int)0x900001c6)
// A call this kind of registry does not offer.
#define GENREG_RC_NOT_SUPPORTED ((int)0x900001c7)
// The matching entry does not fit the record.
#define GENREG_RC_ENTRY_TOO_LARGE ((int)0x900001c8)
// A null location or record.
#define GENREG_RC_BAD_ARGUMENT ((int)0x900001c9)
// An entry of that name is already in the file (nothing was written).
#define GENREG_RC_ENTRY_EXISTS ((int)0x900001cb)

// Match masks: which fields of a key record take part.
#define GENREG_MASK_NAME 0x1ULL
#define GENREG_MASK_PORT 0x2ULL
#define GENREG_MASK_PROTOCOL 0x4ULL
// A variable's name and value (the writes of a name=value file).
#define GENREG_VAR_MASK_NAME_VALUE 0x3ULL

// One entry of the services file as it travels to and from GenRegServices.
// The texts lie in the record's own string pool; `entry` is the system's
// servent, so its alias list is a null-terminated array (the slots).
#define SERVICES_REC_POOL_SIZE 2048
#define SERVICES_REC_ALIAS_SLOTS 128
#define SERVICES_REC_FLAG_COMMENT 0x01  // a comment is set
#define SERVICES_REC_FLAG_ENTRY 0x02    // any of name, port, protocol or aliases is set

typedef struct ServicesRec {
  uint8_t flags;
  uint8_t reserved[3];
  char* comment;                               // into the pool, or null
  struct servent entry;                        // name, alias list, port (network order), protocol
  char pool[SERVICES_REC_POOL_SIZE];           // name, protocol, aliases, comment, in this order
  char* aliasSlots[SERVICES_REC_ALIAS_SLOTS];  // the slot after the last alias is null
} ServicesRec;

// A variable of a name=value file: kind 2, the name for a look-up; a record
// filled by a look-up points `value` into its own pool.
#define GENREG_VAR_KIND_TEXT 2
#define GENREG_VAR_POOL_SIZE 2048

typedef struct GenRegVarRec {
  uint8_t kind;
  uint8_t reserved[7];
  char* name;
  char* value;
  char pool[GENREG_VAR_POOL_SIZE];
} GenRegVarRec;

#ifdef __cplusplus
static_assert(offsetof(ServicesRec, comment) == 8, "services record: comment");
static_assert(offsetof(ServicesRec, entry) == 16, "services record: servent");
static_assert(offsetof(ServicesRec, entry.s_port) == 32, "services record: port");
static_assert(offsetof(ServicesRec, pool) == 48, "services record: pool");
static_assert(offsetof(ServicesRec, aliasSlots) == 2096, "services record: alias slots");
static_assert(sizeof(ServicesRec) == 3120, "services record: size on this ABI");
static_assert(offsetof(GenRegVarRec, name) == 8 && offsetof(GenRegVarRec, value) == 16 &&
                  sizeof(GenRegVarRec) == 2072,
              "variable record: layout on this ABI");

// The calls of a text registry; a kind of registry answers those it offers
// and GENREG_RC_NOT_SUPPORTED to the others.
class GenRegText {
 public:
  virtual ~GenRegText();
  virtual int Get(uint64_t mask, void* key, void* out);
  virtual int GetNext(uint64_t mask, void* key, void* out);
  virtual int Add(uint64_t mask, void* record);
  virtual int Change(uint64_t mask, void* key, void* record);
  virtual int Delete(uint64_t mask, void* key);
};

// A text registry over one file.
class GenRegFile : public GenRegText {
 public:
  explicit GenRegFile(const char* path);
  ~GenRegFile() override;
  // Starts a scan of the file's entries in file order (GetNext walks it).
  virtual int OpenScan();
  virtual int CloseScan();

 protected:
  std::string path;
};

// The services file. The constructor stores a code in *result when the file
// cannot be used and *result still holds 0 (an earlier code stays). Only
// entries whose protocol equals the key's take part in any call (the key's
// protocol, when set, always matches). A look-up by name finds an entry by
// its name or one of its aliases, as the system's resolver does; Change and
// Delete match an entry's own name only, never an alias.
//   GetNext (1 name | 2 port, key, out): the next matching entry of the scan;
//     an entry too long for the record's pool gives its name, port and
//     protocol and leaves out the aliases and the comment that do not fit
//   Add (7, record): appends "name<TAB>port/proto[<TAB>aliases][<TAB># comment]"
//   Change (2 port | 3 name and port, key, record): replaces the first entry
//     that answers the key; the aliases and the comment the record does not
//     set are kept from the file's own line
//   Delete (1 name | 3 name and port, key): removes the first entry that
//     answers the key
// Every other line of the file stays as it was, byte for byte.
class GenRegServices : public GenRegFile {
 public:
  GenRegServices(const char* location, unsigned int* result);
  ~GenRegServices() override;
  int OpenScan() override;
  int CloseScan() override;
  int GetNext(uint64_t mask, void* key, void* out) override;
  int Add(uint64_t mask, void* record) override;
  int Change(uint64_t mask, void* key, void* record) override;
  int Delete(uint64_t mask, void* key) override;

 private:
  struct Scan;
  Scan* scan = nullptr;
};

// A name=value file: "NAME=VALUE" (compact) or "NAME = VALUE" (formatted)
// lines; "#" lines and other lines are not variables and stay as they are.
// A file that does not exist in an existing directory holds no variables
// yet, and the first write makes it (mode 0644). The constructor stores a
// code in *result as above when the file cannot be used.
//   Get (1, key, out)       the first variable of the key's name (kind 2): out
//                           is filled, its value pointing into its own pool
//   Add (3, record)         appends the record's variable; GENREG_RC_ENTRY_EXISTS
//                           when the file has one of that name
//   Change (3, key, record) gives the key's variable the record's value (the
//                           record names the same variable); 0 without a
//                           write when it holds that value already
// Names are one word without "=" that does not begin with "#"; neither a
// name nor a value holds a control character (GENREG_RC_BAD_RECORD).
class GenRegVarVal : public GenRegFile {
 public:
  GenRegVarVal(const char* path, unsigned int* result);
  ~GenRegVarVal() override;
  int Get(uint64_t mask, void* key, void* out) override;
  int Add(uint64_t mask, void* record) override;
  int Change(uint64_t mask, void* key, void* record) override;
};

// The form of the lines a name=value file's writes make: non-zero compact
// ("NAME=VALUE"), zero formatted ("NAME = VALUE"). Starts at 0.
extern int bCompactFormattedLine;
#endif

#endif
