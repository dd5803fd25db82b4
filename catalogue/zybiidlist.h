// Id lists of the catalogue: counted arrays of catalogue indexes (positions in
// the fileset list, or in the language-encoding list for LanguageEncodings).
// Every list owns its array alone; copies are deep.
#ifndef ZYBIIDLIST_H
#define ZYBIIDLIST_H

#include <cstdarg>
#include <cstdint>

class ListOfIDs {
 public:
  ListOfIDs();
  ListOfIDs(const ListOfIDs& other);
  virtual ~ListOfIDs();
  ListOfIDs& operator=(const ListOfIDs& other);

  virtual void Dump() const;
  // Token of the fileset at catalogue index id ("" for an index outside the list).
  virtual const char* Dump_GetToken(unsigned int id) const;

  // Appends one id; false (list unchanged) when no memory is left.
  bool add(unsigned int id);
  bool contains(unsigned int id) const;

  uint32_t count;
  uint32_t* ids;

 protected:
  // Replaces the ids by a copy of n ids; false (list unchanged) without memory.
  bool assign(uint32_t n, const uint32_t* source);
  void assignArgs(uint32_t n, va_list args);
};

class Components : public ListOfIDs {
 public:
  Components() {}
  // The number of ids, then that many unsigned int ids.
  explicit Components(unsigned int n, ...);
  Components(const uint32_t* source, uint32_t n) { assign(n, source); }
  Components(const Components& other) : ListOfIDs(other) {}
  Components& operator=(const Components& other);
};

class Prereqs : public ListOfIDs {
 public:
  Prereqs() {}
  explicit Prereqs(unsigned int n, ...);
  Prereqs(const uint32_t* source, uint32_t n) { assign(n, source); }
  Prereqs(const Prereqs& other) : ListOfIDs(other) {}
  Prereqs& operator=(const Prereqs& other);
};

class ReqBys : public ListOfIDs {
 public:
  ReqBys() {}
  explicit ReqBys(unsigned int n, ...);
  ReqBys(const uint32_t* source, uint32_t n) { assign(n, source); }
  ReqBys(const ReqBys& other) : ListOfIDs(other) {}
  ReqBys& operator=(const ReqBys& other);
};

class LanguageEncodings : public ListOfIDs {
 public:
  LanguageEncodings() {}
  explicit LanguageEncodings(unsigned int n, ...);
  LanguageEncodings(const uint32_t* source, uint32_t n) { assign(n, source); }
  LanguageEncodings(const LanguageEncodings& other) : ListOfIDs(other) {}
  LanguageEncodings& operator=(const LanguageEncodings& other);
  // Token of the encoding of the language-encoding at index id.
  const char* Dump_GetToken(unsigned int id) const override;
};

// A named subset of a product's components.
class Typical : public ListOfIDs {
 public:
  // The name (kept, not copied), the number of ids, then the ids.
  Typical(const char* name, unsigned int n, ...);
  Typical(const char* name, const uint32_t* source, uint32_t n) : name(name) { assign(n, source); }
  Typical(const Typical& other) : ListOfIDs(other), name(other.name) {}
  Typical& operator=(const Typical& other);
  void Dump() const override;
  // The name equals the typical's without regard to case.
  bool isCorrectTypical(const char* other) const;

  const char* name;
};

#endif
