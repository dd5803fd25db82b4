// The product's global registry (libzybgenreg): binary records added,
// deleted and read by key: one instance record per installed instance, and
// value records (a component's named values).
#ifndef ZYBGENREGBIN_H
#define ZYBGENREGBIN_H

#include <stddef.h>
#include <stdint.h>

#define ZYB_GENREG_API __attribute__((visibility("default")))

// Codes of the record operations (0 is success).
#define GENREGBIN_RC_INVALID ((int)0x90050001)    // bad record, mask or text in it
#define GENREGBIN_RC_NOT_FOUND ((int)0x90050002)  // no record with that key (delete)
#define GENREGBIN_RC_STORAGE ((int)0x90050003)    // the records file cannot be read or written
#define GENREGBIN_RC_FORCED ((int)0x90050004)     // failure asked for by ZYB_GENREGBIN_FAIL
// Codes of Get: the registry library's GENREG_RC_NO_SUCH_ENTRY and
// GENREG_RC_CANNOT_OPEN (zybgenreg.h), whose texts ecfErrorGetDescription has.
#define GENREGBIN_RC_NO_RECORD ((int)0x900001f6)    // no record matches the key
#define GENREGBIN_RC_CANNOT_OPEN ((int)0x900001c5)  // the records file cannot be opened or read

// Field bits of a record's mask and of a key mask.
#define GENREG_FIELD_PRODUCT 0x01ull
#define GENREG_FIELD_INSTANCE 0x04ull
#define GENREG_FIELD_DIRECTORY 0x08ull
#define GENREG_FIELD_VERSION 0x20ull
#define GENREG_FIELD_KIND 0x40ull
#define GENREG_FIELD_INSTALL_PATH 0x80ull

#define GENREG_RECORD_INSTANCE 1
#define GENREG_RECORD_VALUE 4

// Field bits of a value record's mask and of a key mask over value records.
#define GENREG_VALUE_FIELD_COMPONENT 0x01ull
#define GENREG_VALUE_FIELD_KEY 0x02ull
#define GENREG_VALUE_FIELD_VALUE 0x04ull

// An instance record: 2600 bytes, no padding (the mask stands unaligned at
// offset 4); texts are zero-terminated within their fields.
#pragma pack(push, 1)
typedef struct GenRegInstanceRec {
  uint32_t type;               // GENREG_RECORD_INSTANCE
  uint64_t mask;               // fields present
  unsigned char zero1[8];
  char product[64];
  uint64_t version;            // version code of the product
  char instance[64];
  char directory[1024];        // the instance directory
  unsigned char zero2[64];
  uint64_t kind;               // 1
  char installPath[1024];
  unsigned char zero3[324];
} GenRegInstanceRec;

// A value record: 2600 bytes like the instance record; the component, the
// key and the value are zero-terminated within their fields.
typedef struct GenRegValueRec {
  uint32_t type;               // GENREG_RECORD_VALUE
  uint64_t mask;               // fields present
  unsigned char zero1[8];
  char component[64];
  char key[256];
  char value[1024];
  unsigned char zero2[1236];
} GenRegValueRec;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(GenRegInstanceRec) == 2600, "instance record size");
static_assert(offsetof(GenRegInstanceRec, mask) == 4, "mask offset");
static_assert(offsetof(GenRegInstanceRec, product) == 20, "product offset");
static_assert(offsetof(GenRegInstanceRec, version) == 84, "version offset");
static_assert(offsetof(GenRegInstanceRec, instance) == 92, "instance offset");
static_assert(offsetof(GenRegInstanceRec, directory) == 156, "directory offset");
static_assert(offsetof(GenRegInstanceRec, kind) == 1244, "kind offset");
static_assert(offsetof(GenRegInstanceRec, installPath) == 1252, "install path offset");
static_assert(sizeof(GenRegValueRec) == 2600, "value record size");
static_assert(offsetof(GenRegValueRec, component) == 20, "component offset");
static_assert(offsetof(GenRegValueRec, key) == 84, "key offset");
static_assert(offsetof(GenRegValueRec, value) == 340, "value offset");

// Record operations over one records file.
class ZYB_GENREG_API GenRegBin {
 public:
  // `store` is the records file; null takes ZYB_GENREGBIN_FILE, else the
  // product's file "/var/zyb/genreg.instances".
  explicit GenRegBin(const char* store = nullptr);
  virtual ~GenRegBin();
  // Adds the record (an instance or a value record), replacing one of its
  // type whose key fields (keyMask) are equal.
  int Add(uint64_t keyMask, void* record);
  // Deletes every record of the record's type whose key fields equal its.
  int Delete(uint64_t keyMask, void* record);
  // Fills answer (2600 bytes) with the first record of the request's type
  // whose key fields (keyMask) equal the request's: 0, GENREGBIN_RC_NO_RECORD
  // when none does, GENREGBIN_RC_CANNOT_OPEN when the file cannot be read;
  // the answer is untouched unless the result is 0.
  int Get(uint64_t keyMask, void* request, void* answer);

 private:
  char store_[4096];
};

// The global registry of the machine.
class ZYB_GENREG_API GlobalReg : public GenRegBin {
 public:
  GlobalReg();
  ~GlobalReg() override;
};
#endif

#endif
