// Value sources of the validator steps: a step never reads a value itself but
// asks its retriever for a keyword within a section. The response-file form
// serves the silent install; the Java form (zybivaljret.h) the wizard.
#ifndef ZYBIVALRET_H
#define ZYBIVALRET_H

#include <cstdint>

class IValidatorValueRetriever {
 public:
  IValidatorValueRetriever();
  virtual ~IValidatorValueRetriever();

  // The keyword's text (prefix "." keyword for a prefix that is neither null
  // nor empty) into buffer of size bytes: 0, or 5018 absent, 5019 no value,
  // 5006 too long for the buffer, 5020 no value source, or the source's own
  // code. The buffer is used only after 0.
  virtual int getValue(const char* keyword, const char* prefix, char* buffer, uint32_t size) = 0;
  // The keyword's value read as a decimal integer (leading digits, else 0).
  virtual int getValue(const char* keyword, const char* prefix, int32_t* value) = 0;
  // The same, in a trace bracket of their own.
  virtual int getValueVerify(const char* keyword, const char* prefix, char* buffer, uint32_t size);
  virtual int getValueVerify(const char* keyword, const char* prefix, int32_t* value);

  // The whole value, however long, in the retriever's own buffer (valid until
  // the next call); an empty text when it cannot be read, never null.
  char* getRealValue(const char* keyword, const char* prefix);

  // The section prefixes the wizard hands over once; a prefix that does not
  // fit is refused and the stored one left empty.
  const char* getInstancePrefix() const;
  const char* getContactPrefix() const;
  void setInstancePrefix(const char* text);
  void setContactPrefix(const char* text);

 protected:
  // Traces a value read under keyword, masked for a secret keyword.
  static void traceValue(const char* function, const char* keyword, const char* value);

 private:
  IValidatorValueRetriever(const IValidatorValueRetriever&) = delete;
  IValidatorValueRetriever& operator=(const IValidatorValueRetriever&) = delete;

  char instancePrefix[1024];
  char contactPrefix[1024];
  uint32_t realValueSize;
  char* realValue;
};

// Reads the response file of the engine through ureReadRspFile.
class IValidatorValueRetrieverSilent : public IValidatorValueRetriever {
 public:
  IValidatorValueRetrieverSilent();
  ~IValidatorValueRetrieverSilent() override;

  int getValue(const char* keyword, const char* prefix, char* buffer, uint32_t size) override;
  int getValue(const char* keyword, const char* prefix, int32_t* value) override;
};

#endif
