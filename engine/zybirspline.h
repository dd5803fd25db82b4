// Scanning of response-file text: characters of the current locale's encoding,
// blanks, and the split of one line into a keyword name and value.
#ifndef ZYBIRSPLINE_H
#define ZYBIRSPLINE_H

#include <cstddef>

// Length in bytes of the character at text (never 0 for a non-empty text); a
// byte at which no valid character starts counts as a character of one byte.
size_t rspCharLength(const char* text);
// True when the character at text is a single-byte blank (isspace).
bool rspIsBlankChar(const char* text, size_t length);
// Pointer just past the last non-blank character of text.
const char* rspEndOfNonBlank(const char* text);
// Skips leading single-byte blanks.
char* rspSkipBlanks(char* text);
const char* rspSkipBlanks(const char* text);

struct RspLineParts {
  bool isKeyword;  // false for blank and comment lines
  char* name;      // terminated inside the line buffer; may be empty
  char* value;     // null when there is no value
  size_t nameLength;   // bytes of name, up to its terminator
  size_t valueLength;  // bytes of value (0 without one)
};

// Splits a line in place: comments and trailing comments cut, blanks trimmed.
RspLineParts rspSplitLine(char* line);

// The name of an ENCRYPTED declaration in line, copied into name (size bytes),
// or false when line is no such declaration (or declares an empty name).
bool rspEncipheredDeclaration(const char* line, char* name, size_t size);

// True when a keyword of this name holds a secret whose value is never shown.
bool rspIsSecretName(const char* name);
// True when the text (a whole line) mentions a secret keyword.
bool rspLineMentionsSecret(const char* line);

#endif
