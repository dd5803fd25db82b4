// The engine's exported service functions: events, response-file access,
// message catalogue lookups and queries.
#ifndef ZYBIEXP_H
#define ZYBIEXP_H

#include <cstddef>
#include <cstdint>
#include "zybiexport.h"
#include "zybiinfo.h"

extern "C" {

// Event senders.
URE_EXPORT void ureSendInfo(int type, const char* function, int tpoint, int rc, int msgNumber,
                            MsgTokenHolder* tokens, int unused, unsigned int formatFlag);
URE_EXPORT void ureSendInfoString(int type, const char* function, int tpoint, int rc, char* text,
                                  unsigned int formatFlag);
URE_EXPORT void ureSendProgress(int progressType, int taskId, unsigned long value,
                                const char* function, int tpoint);
URE_EXPORT void ureSendProgressFileset(int progressType, int taskId, unsigned long value,
                                       const char* function, int tpoint, int nameNumber);

// Response-file access (type 4 text, 1 integer).
URE_EXPORT int ureReadRspFile(const char* keyword, int type, int first, int* intValue,
                              char* textValue, int size, const char* prefix, int* index);
URE_EXPORT int ureNumberOfRspFileKeywords(const char* keyword, const char* prefix, int start);

// Message catalogue lookups.
URE_EXPORT int ureGetString(int number, char* buffer, int size, MsgTokenHolder* tokens);
URE_EXPORT int ureGetXIQMsg(int number, char* buffer, int size, MsgTokenHolder* tokens);

// Queries.
URE_EXPORT int ureGetProductString(char* buffer, unsigned int size);
URE_EXPORT int ureGetTIRVGroup(char* buffer, unsigned int size, int* gid);
URE_EXPORT unsigned int ureIsFeatureInstalled(const char* token);
URE_EXPORT int DEBUGureInstTest(unsigned int detail);

}  // extern "C"

// Response-file value types of ureReadRspFile.
enum : int {
  URE_RSP_INT  = 1,
  URE_RSP_TEXT = 4,
};

// Message catalogue helpers (not exported).
int iGetString(int number, char* buffer, unsigned long size, const char* cataloguePath);
// Token insertion: writes at most outputSize bytes, terminator included; 0,
// -1 for a "%" without a usable number, 5006 when the result was cut.
int iInsertTokens(char* output, size_t outputSize, const char* input,
                  const MsgTokenHolder* tokens);
// The same for a caller that has checked its buffer to be larger than the
// input's length plus the holder's total token size: the output is bounded
// by exactly that, so repeated markers cut the text rather than overrun.
int iInsertTokens(char* output, char* input, MsgTokenHolder* tokens);
int iFormatString(char* text, short size, short width, long length);
int iFormatSBCS(char* text, short size, short width, long length);
int iFormatDBCS(char* text, short size, short width, long length, int datastream);
int iMaxCharWidth();
int iGetDatastream();
int iDbrg(unsigned int datastream, char byte);

// Message catalogue locations for the engine's current settings (exposed for
// the lookups' callers and tests); 0, or 5001 when the path does not fit.
int iGetStringCataloguePath(char* path, size_t size);
int iGetXIQCataloguePath(char* path, size_t size);


#endif
