// One response-file keyword: its name as written (with section prefix), its
// value, its verdict against the keyword table and the line it came from.
#ifndef ZYBIKEYW_H
#define ZYBIKEYW_H

#include <cstdint>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

class ResponseFile;
class RspUpperName;
struct CompiledRules;

// Keyword statuses.
enum : int {
  KW_STATUS_VALID = 0,
  KW_STATUS_UNKNOWN = 1,
  KW_STATUS_INVALID = 2,
  KW_STATUS_NOT_VALIDATED = 3,
  KW_STATUS_NOT_WRITTEN = 4,
};

class keyword {
 public:
  // The empty keyword (a free slot): no name or value, status 1, line 0.
  // This and the exchange below are defined here: the keyword array makes
  // and moves hundreds of slots at each growth.
  keyword()
      : name(nullptr), value(nullptr), owner(nullptr), line(0), row(-1), status(KW_STATUS_UNKNOWN),
      flags{false, false, false, false} {}
  // Splits one response-file line (the buffer is modified) and validates it.
  keyword(char* line, int lineNumber, const ResponseFile* owner);
  // prefix "." name with a value, validated; line -1.
  keyword(const char* prefix, const char* name, const char* value, const ResponseFile* owner);
  // prefix directly followed by name, row looked up only; status 3, line -1.
  keyword(const char* prefix, const char* name, const ResponseFile* owner);
  // prefix directly followed by name with a known row; status 3, line -1.
  keyword(const char* prefix, const char* name, int row, const ResponseFile* owner);
  keyword(const keyword& other);
  // Takes over the whole state of other, whose storage is then released
  // without other being destroyed (the owner moving its keywords to a larger
  // array): other's texts are this keyword's from now on.
  struct Relocated {};
  keyword(const keyword& other, Relocated)
      : name(other.name), value(other.value), owner(other.owner), line(other.line),
        row(other.row), status(other.status), flags(other.flags) {}
  // Frees only the texts of its own; a free slot holds none.
  ~keyword() {
    if (name != nullptr && !flags.nameKept) delete[] name;
    if (value != nullptr && !flags.valueKept) delete[] value;
  }

  keyword& operator=(const keyword& other);
  // Exchanges the whole state with other (used when the owner moves slots).
  void swap(keyword& other) {
    std::swap(name, other.name);
    std::swap(value, other.value);
    std::swap(status, other.status);
    std::swap(line, other.line);
    std::swap(owner, other.owner);
    std::swap(row, other.row);
    std::swap(flags, other.flags);
  }

  keyword& setName(const char* name);
  keyword& setValue(const char* value);
  keyword& validate();
  keyword& invalidate();

  // 1 when value satisfies rules (null value or rules: 1).
  int checkRules(const char* value, const char* rules);
  // Reads a quoted rule string (text[0] is the opening quote, "''" stands for
  // one quote); returns the index of its closing quote or -1. *out receives a
  // malloc'd copy of a non-empty content (release it with free), else null.
  static int getQuotedString(const char* text, char** out);

  // Valid keyword: its value, "" for BLANK; otherwise the value as held.
  const char* getValue() const;
  const char* getName() const { return name; }
  int getStatus() const { return status; }
  int getLine() const { return line; }
  int getRow() const { return row; }
  const ResponseFile* getOwner() const { return owner; }
  int allowMultiple() const;
  // 1 when the value was deciphered on the way in (and is enciphered on output).
  int isEnciphered() const;

  int appendToOutputFile(FILE* file);

 private:
  friend class ResponseFile;
  // The line form for the owner's own keyword array: the texts made while
  // the line is read are kept in the owner's store, which lives as long as
  // the owner.
  // upperName receives the upper-case form of the name that the table match
  // made, for the owner's index of names.
  struct InOwnersStore {
    RspUpperName* upperName;
  };
  keyword(char* line, int lineNumber, const ResponseFile* owner, InOwnersStore);
  keyword(char* line, int lineNumber, const ResponseFile* owner, bool inStore,
          RspUpperName* upperName);
  keyword& setName(const char* name, size_t length, RspUpperName* upperName);
  keyword& setSplitValue(const char* value, size_t length);
  bool storeTrimmedValue(const char* start, size_t length);

  // Free slots hold nothing: only a held text of its own costs a call.
  void clear() {
    dropName();
    dropValue();
  }
  void dropName() {
    if (name != nullptr && !flags.nameKept) delete[] name;
    name = nullptr;
    flags.nameKept = false;
  }
  void dropValue() {
    if (value != nullptr && !flags.valueKept) delete[] value;
    value = nullptr;
    flags.valueKept = false;
  }
  // A terminated copy of length bytes of text: in the owner's store while
  // the line form for it is built (inStore), else on the heap.
  char* copyText(const char* text, size_t length) const;
  void assignJoinedName(const char* prefix, const char* separator, const char* base);
  int findRow(const char* candidate, size_t length, RspUpperName* upperName) const;
  void copyFrom(const keyword& other);
  void storeValue(const char* text, size_t length);
  int checkRules(const char* value, const CompiledRules& rules);

  // Packed into 32 bytes: the keyword array holds thousands of them and
  // makes and moves them all at each growth.
  char* name;
  char* value;
  const ResponseFile* owner;
  int32_t line;
  int16_t row;    // a row of the table (a few hundred), or -1
  int8_t status;  // KW_STATUS_*
  struct Flags {
    bool undecipherable : 1;  // declared enciphered but not readable as such
    // Whether name and value lie in an owner's store (never released one by
    // one) rather than on the heap as copies of their own.
    bool nameKept : 1;
    bool valueKept : 1;
    bool inStore : 1;  // only while the line form for the owner's array is built
  } flags;
};

#endif
