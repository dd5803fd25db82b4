// Settings that remember their committed value, so that the owner can tell
// what was changed since the setting was last read from or written to the
// system.
#ifndef ZYBISMART_H
#define ZYBISMART_H

#include <cstdint>

class CharSmartProperty {
 public:
  // Value and committed value are copies of the text ("" for null).
  explicit CharSmartProperty(const char* initial = nullptr);
  ~CharSmartProperty();

  void setValue(const char* text);
  // Also moves the value along while no value has been set explicitly.
  void setCommittedValue(const char* text);
  const char* getValue() const;
  const char* getCommittedValue() const;
  uint32_t hasChanged() const;

 private:
  CharSmartProperty(const CharSmartProperty&) = delete;
  CharSmartProperty& operator=(const CharSmartProperty&) = delete;

  char* value;
  char* committedValue;
  uint32_t valueSet;
};

class IntSmartProperty {
 public:
  explicit IntSmartProperty(int32_t initial = 0);
  ~IntSmartProperty();

  void setValue(int32_t number);
  void setCommittedValue(int32_t number);
  int32_t getValue() const;
  int32_t getCommittedValue() const;
  uint32_t hasChanged() const;

 private:
  int32_t value;
  int32_t committedValue;
  uint32_t valueSet;
};

#endif
