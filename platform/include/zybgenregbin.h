// The product's global registry of installed instances (libzybgenreg): one
// binary record per instance, added and deleted by key.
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

// Field bits of a record's mask and of a key mask.
#define GENREG_FIELD_PRODUCT 0x01ull
#define GENREG_FIELD_INSTANCE 0x04ull
#define GENREG_FIELD_DIRECTORY 0x08ull
#define GENREG_FIELD_VERSION 0x20ull
#define GENREG_FIELD_KIND 0x40ull
#define GENREG_FIELD_INSTALL_PATH 0x80ull

#define GENREG_RECORD_INSTANCE 1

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

// Record operations over one records file.
class ZYB_GENREG_API GenRegBin {
 public:
  // `store` is the records file; null takes ZYB_GENREGBIN_FILE, else the
  // product's file "/var/zyb/genreg.instances".
  explicit GenRegBin(const char* store = nullptr);
  virtual ~GenRegBin();
  // Adds the record, replacing one whose key fields (keyMask) are equal.
  int Add(uint64_t keyMask, void* record);
  // Deletes every record whose key fields equal the record's.
  int Delete(uint64_t keyMask, void* record);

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
