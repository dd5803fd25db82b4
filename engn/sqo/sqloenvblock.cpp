// Environment blocks for child processes: the product's own variables of a
// given environment, those ZYBENVLIST names, and the table's variables that
// child processes inherit, as zero-terminated assignments one after another.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sqloenvcodes.h"
#include "sqloenvint.h"
#include "sqloenvtable.h"
#include "zybitrc.h"

namespace {

// Capacity grows by multiples of this; the first allocation for a short assignment is 1024 bytes.
const uint32_t BLOCK_STEP = 1024;
const size_t PREFIX_NAME_MAX = 64;
const size_t LISTED_NAME_MAX = 255;
const size_t LISTED_ENTRY_MAX = 1023;

// Invariant: used never exceeds capacity, and a null buffer goes with zero for both. `used` counts
// the zero byte after each assignment but not the extra zero that closes the whole block.
struct sqlo_envblock {
  char* buffer;
  uint32_t capacity;
  uint32_t used;
};

// The block that a null handle stands for in sqloEnvAddValString. It is made on first need, and
// sqloDestroyEnvString resets the pointer when this block is destroyed.
sqlo_envblock* g_processBlock = nullptr;

void emptyBlock(sqlo_envblock* block) {
  free(block->buffer);
  block->buffer = nullptr;
  block->capacity = 0;
  block->used = 0;
}

// Rounds up to whole steps: 1024 bytes stay 1024, while 1025 become (1025 + 1023) / 1024 * 1024 =
// 2048.
uint32_t roundUp(size_t bytes) {
  return static_cast<uint32_t>((bytes + BLOCK_STEP - 1) / BLOCK_STEP * BLOCK_STEP);
}

// An entry of the caller's environment that goes into the block: the
// product's prefix exactly as "ZYB" or "zyb", a name shorter than 64
// characters, and not a variable of the table.
bool isProductEntry(const char* entry) {
  if (strncmp(entry, "ZYB", 3) != 0 && strncmp(entry, "zyb", 3) != 0) return false;
  const char* equals = strchr(entry, '=');
  if (equals == nullptr) return false;
  std::string name(entry, equals);
  return name.size() < PREFIX_NAME_MAX && sqloEnvNameToIndex(name.c_str()) < 0;
}

// The variables ZYBENVLIST names (blanks and line feeds between them), with
// their environment values; the last append's result.
int addListedVariables(void* block) {
  const char* list = nullptr;
  if (sqloGetEnvInternal(ENV_IDX_ZYBENVLIST, &list) != 0 || list == nullptr) return 0;
  int rc = 0;
  const char* p = list;
  for (;;) {
    while (*p == ' ' || *p == '\t' || *p == '\n') ++p;
    if (*p == '\0') break;
    const char* end = p;
    while (*end != '\0' && *end != ' ' && *end != '\t' && *end != '\n') ++end;
    // The cut name is what getenv is asked for, so a longer word in the list looks up its first
    // 255 characters.
    std::string name(p, std::min(static_cast<size_t>(end - p), LISTED_NAME_MAX));
    p = end;
    const char* value = getenv(name.c_str());
    if (value == nullptr || value[0] == '\0') continue;
    std::string entry = name + "=" + value;
    // The limit covers the name and the equals sign too: a name of 10 characters leaves room for
    // 1012 characters of value.
    if (entry.size() > LISTED_ENTRY_MAX) entry.resize(LISTED_ENTRY_MAX);
    rc = sqloEnvAddValString(entry.c_str(), block);
  }
  return rc;
}

// A null envp skips the first source only; the listed and the inherited variables are still added.
// Each stage starts only when the one before it answered 0.
int fillBlock(const char** envp, sqlo_envblock* block) {
  int rc = 0;
  for (const char** entry = envp; entry != nullptr && *entry != nullptr && rc == 0; ++entry)
    if (isProductEntry(*entry)) rc = sqloEnvAddValString(*entry, block);
  if (rc != 0) return rc;
  rc = addListedVariables(block);
  if (rc != 0) return rc;
  for (int i = 0; i < ENV_VAR_COUNT && rc == 0; ++i)
    if (envHasFlag(i, ENV_FLAG_CHILD_ENV)) rc = sqloAppendEnvString(i, block);
  return rc;
}

}  // namespace

// Frees the text but keeps the block itself, so g_processBlock stays a valid handle; a pointer
// obtained earlier from sqloGetEnvString no longer is.
void EnvEmptyProcessBlock() {
  if (g_processBlock != nullptr) emptyBlock(g_processBlock);
}

extern "C" {

// With *handle null a new block is made and handed over only on success. A block passed in is
// refilled in place and stays the caller's even when filling fails.
int sqloCreateEnvString(const char** envp, void** handle) {
  URETraceScope t("sqloCreateEnvString");
  if (handle == nullptr) return t.ret(SQLO_RC_BAD_ARGUMENT);
  sqlo_envblock* block = static_cast<sqlo_envblock*>(*handle);
  const bool made = block == nullptr;
  if (made) {
    block = static_cast<sqlo_envblock*>(calloc(1, sizeof *block));
    if (block == nullptr) return t.ret(SQLO_RC_NO_MEMORY);
  }
  // Drops the old assignments of a reused block; on a new one calloc has left the buffer null,
  // which free accepts.
  emptyBlock(block);
  int rc = fillBlock(envp, block);
  if (made) {
    if (rc != 0)
      sqloDestroyEnvString(block);
    else
      *handle = block;
  }
  return t.ret(rc);
}

// A variable that is unset, empty or taken from a profile is no error: nothing is appended and the
// answer is 0.
int sqloAppendEnvString(SQLO_ENV_INDEX index, void* block) {
  if (!envIndexValid(index)) return SQLO_RC_BAD_ARGUMENT;
  const char* value = nullptr;
  // Only values of the process environment reach a child's block.
  if (sqloGetEnvInternal(index, &value) != 0 || value == nullptr || value[0] == '\0' ||
      EnvCachedFromProfile(index))
    return 0;
  return sqloEnvAddValString((std::string(EnvVarList[index].name) + "=" + value).c_str(), block);
}

int sqloEnvAddValString(const char* entry, void* handle) {
  if (entry == nullptr || entry[0] == '\0') return 0;
  sqlo_envblock* block = static_cast<sqlo_envblock*>(handle);
  if (block == nullptr) {
    if (g_processBlock == nullptr) {
      g_processBlock = static_cast<sqlo_envblock*>(calloc(1, sizeof *g_processBlock));
      if (g_processBlock == nullptr) return SQLO_RC_NO_MEMORY;
    }
    block = g_processBlock;
  }
  size_t length = strlen(entry);
  // One closing line feed is not stored: "A=1\n" takes four bytes, three characters and the zero.
  if (entry[length - 1] == '\n') --length;
  const size_t bytes = length + 1;
  if (block->buffer == nullptr || block->capacity - block->used < bytes) {
    // Adding the rounded need to the old capacity is enough whatever was still free. After a
    // lookup trimmed the block to 11 bytes, a short append gives 11 + 1024 = 1035.
    const size_t capacity = (block->buffer == nullptr ? 0 : block->capacity) + roundUp(bytes);
    // A separate allocation leaves the old buffer and its contents untouched when memory runs out.
    char* grown = static_cast<char*>(malloc(capacity));
    if (grown == nullptr) return SQLO_RC_NO_MEMORY;
    if (block->buffer != nullptr) memcpy(grown, block->buffer, block->used);
    free(block->buffer);
    block->buffer = grown;
    block->capacity = static_cast<uint32_t>(capacity);
  }
  // Writing starts at `used`, so it overwrites the closing zero an earlier lookup put there, and
  // the list continues without a gap.
  memcpy(block->buffer + block->used, entry, length);
  block->buffer[block->used + length] = '\0';
  block->used += static_cast<uint32_t>(bytes);
  return 0;
}

// Gives the finished block, ended by a second zero: "A=1" and "B=2" make used 8, capacity 9 and a
// zero at offset 8. The text still belongs to the block and is valid until the next append, refill
// or destroy.
char* sqloLookupEnvString(void* handle) {
  sqlo_envblock* block = static_cast<sqlo_envblock*>(handle);
  if (block == nullptr || block->buffer == nullptr || block->used == 0) return nullptr;
  if (block->capacity != block->used + 1) {
    char* exact = static_cast<char*>(realloc(block->buffer, block->used + 1));
    // A failed realloc leaves the old buffer allocated, so it is freed here and the block becomes
    // empty.
    if (exact == nullptr) {
      emptyBlock(block);
      return nullptr;
    }
    block->buffer = exact;
    block->capacity = block->used + 1;
  }
  block->buffer[block->used] = '\0';
  return block->buffer;
}

void sqloDestroyEnvString(void* handle) {
  sqlo_envblock* block = static_cast<sqlo_envblock*>(handle);
  if (block == nullptr) return;
  // Without this the next append with a null handle would write through a freed block.
  if (block == g_processBlock) g_processBlock = nullptr;
  free(block->buffer);
  free(block);
}

char* sqloGetEnvString(void) { return sqloLookupEnvString(g_processBlock); }

// Passes the global pointer itself as the handle, so the first call creates the process block and
// later calls refill the same one.
int sqloAddEngineEnvString(const char** envp) {
  return sqloCreateEnvString(envp, reinterpret_cast<void**>(&g_processBlock));
}

}  // extern "C"
