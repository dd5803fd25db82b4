// Free utility functions of the engine: text handling, the install
// directory, paths and directories, directory search, files, temporary
// files, environment and locale, host and platform queries, exit codes.
#ifndef ZYBIUTILITY_H
#define ZYBIUTILITY_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <dirent.h>

// ---------------------------------------------------------------------------
// Text utilities
// ---------------------------------------------------------------------------

// Comparison without regard to case: -1, 0 or 1.
int iStricmp(const char* a, const char* b);
// The same over at most n characters; 0 when n <= 0.
int iStrincmp(const char* a, const char* b, int n);
// First place in text where part starts, ignoring case.
char* iStristr(const char* text, const char* part);
// The text when it begins with prefix, ignoring case; else null.
char* iStristrfirst(const char* text, const char* prefix);
// Where suffix begins when text ends with it, ignoring case; else null.
char* iStristrlast(const char* text, const char* suffix);
// First occurrence of token that stands as a whole word between delimiters.
char* iFindToken(const char* text, const char* token, const char* delimiters);
// 1 when name matches pattern ("*" is the only wildcard); the pattern is
// never written.
int iPatternMatch(const char* pattern, const char* name, int caseSensitive);
// First single-byte character equal to c, stepping over multibyte characters.
char* DBCS_strchr(const char* text, int c);

// Replaces the first occurrence of oldText in place; the caller's buffer must
// hold the longer result.
char* iReplaceString(char* text, const char* oldText, const char* newText);
// A copy of text with the first occurrence replaced; the buffer belongs to the
// function and is valid until its next call.
char* iReplaceStringNoModify(const char* text, const char* oldText, const char* newText);
// Removes one whole item from a separated list into target: 1 when found.
int iRemoveFromString(const char* source, char* target, const char* item, char separator);
// Copies source without one leading and one trailing double quote; 0.
int iRemoveQuotes(char* target, const char* source);
// The text as one double-quoted shell word; 5006 when it does not fit.
int iAddEscapeToStr(const char* text, char* target, int size);
// Cuts trailing blanks off the first length bytes of a fixed-width field (or
// off the text, when it ends before them). A field of length bytes with no
// terminator among them is terminated at index length: the buffer then needs
// length + 1 bytes.
void iStripBlanks(char* field, int length);
void strToUpper(char* target, const char* source);
// Bounded copy into a target of n bytes; a null source gives "".
void iSetString(char* target, const char* source, int n);
// The getters' rule for text: a bounded copy of text (size bytes at most)
// into buffer or, when buffer is null, into the caller's own static buffer;
// answers where the text went.
char* iCopyOut(char* buffer, char* own, size_t size, const char* text);
// Releases a text made with new[] and clears the pointer.
void iSafeDeleteString(char** text);
// "%d (%s)" of an error number and its text, into a caller buffer of at least
// 256 bytes or, when null, a buffer of the function's own.
char* getFormattedErrno(int error, char* buffer);
// Dotted version text "a.b.c.d" into a code of four 16-bit parts.
int ossVersionStringToCode(const char* text, unsigned long long* code);
int ossVersionStringToCode(const char* text, unsigned long* code);

// ---------------------------------------------------------------------------
// Install directory
// ---------------------------------------------------------------------------

int iGetZYBInstallPath(char* buffer, int size);
int iGetSafeZYBInstallPath(char* buffer, int size);
int iGetKivPath(char* buffer, int size);
int iGetOldZYBInstallPath(char* buffer, int size);

// ---------------------------------------------------------------------------
// Existence tests and paths (a path may be wrapped in double quotes where
// noted)
// ---------------------------------------------------------------------------

int iFileExists(const char* path);                    // quotes allowed
int iDirectoryExists(const char* path);               // quotes allowed
int iFileInDirectoryExists(const char* directory, const char* fileName);
void iAppendPathSep(char* path);
// The temporary directory: TMPDIR when it names a directory, else /tmp.
char* iGetTempDir(char* buffer);
// First free name from a pattern whose '?' are filled with digits; own
// buffer, null when the pattern is exhausted.
char* iGetNewFileName(const char* directory, const char* pattern);
void iGetValidPath(char* path);
char* iFindTopNonExistingDir(const char* path, char* buffer);
char* iFindExistingDir(const char* path, char* buffer);
int iMakeDirectoryRecursive(const char* path);

// ---------------------------------------------------------------------------
// Temporary files
// ---------------------------------------------------------------------------

// Creates a new empty file "<temporary directory>/<prefix>XXXXXX" with mkstemp
// (mode 0600) and puts its name into buffer. When fd is given it receives the
// open descriptor (the caller closes it), otherwise the file is closed.
// 0, 5006 when the name does not fit, 5046 when no file could be created.
int iMakeTempFile(const char* prefix, char* buffer, size_t size, int* fd = nullptr);

// ---------------------------------------------------------------------------
// Directory search
// ---------------------------------------------------------------------------

struct find_buffer {
  char dir[1023];
  char pattern[1025];
  DIR* handle;
  char name[1024];
};

int iFindFirst(const char* pathPattern, find_buffer* search);
int iFindNext(find_buffer* search);
int iFindClose(find_buffer* search);

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

// Deletes the files matching pattern in directory (or the named file); 0 when
// something matched, -1 otherwise.
int iDeleteFile(const char* filePattern, const char* directory);
// iDeleteFile for each pattern of a null-terminated array.
void iDeleteFiles(const char* const* filePatterns, const char* directory);
int iMakeFileWriteable(const char* path);             // quotes allowed
// Copies source to target; copying a file onto itself leaves it as it is.
int iCopyFile(const char* source, const char* target); // quotes allowed
// Whole file into a new[] buffer the caller takes over; 5054 when it cannot
// be opened.
int iPutFileInBuffer(const char* path, char** out);
FILE* iFopen(const char* path, const char* mode);
size_t iFread(void* buffer, size_t size, size_t count, FILE* stream);
int iFclose(FILE* stream);
// fopen for files in directories another account can write, such as /tmp:
// opened by the base library's guarded rule (base/zybguard.h: no symbolic
// link followed, no blocking on a FIFO, then a regular file of the running
// user with one link; truncated for "w" only after that check). Modes as
// fopen ("r", "w", "a", with "+"); created files get createMode less the
// umask. Null when the file cannot be opened or is refused.
FILE* iFopenNoFollow(const char* path, const char* mode, unsigned int createMode = 0666);
// The same without trace records, for the trace's own file.
FILE* iFopenGuarded(const char* path, const char* mode, unsigned int createMode = 0666);

// ---------------------------------------------------------------------------
// Environment, locale, host and platform
// ---------------------------------------------------------------------------

int iPutenv(const char* name, const char* value);
// 0 switches LANG to the English locale, non-zero restores it.
int iSetEnglishLocale(unsigned int restore);
int iGetPlatInfo(const char* commandLine, char* buffer, int size);
int iGetHostName(char* buffer, int length);
// The free space, in kilobytes, of the file system that holds path: 0 and the
// space in freeKB, or the platform's code of a failed disk query (freeKB is
// then left as it was and the space is unknown).
int iGetFreeSpaceKB(const char* path, uint64_t* freeKB);
uint32_t iGetOS();

// The process exit code for an engine result.
int iGetInstallExitCode(int result);

#endif
