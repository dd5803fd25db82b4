// What the account natives of User and Group share: the time-out exception
// and arrays of names.
#ifndef ZYBIUSRJNI_H
#define ZYBIUSRJNI_H

#include <jni.h>

// Leaves a pending UserQueryTimedOutException with the message, or a
// java.lang.Error with it when that class cannot be found.
void throwUserQueryTimedOut(JNIEnv* env, const char* message);
// A String array whose elements all start as the empty string; null when
// Java threw.
jobjectArray iNewEmptyStringArray(JNIEnv* env, jsize count, const char* function);
// Stores a Java string of the name at the index; false (traced "Null
// jstring", or with a pending exception) when that fails.
bool iStoreName(JNIEnv* env, jobjectArray array, jsize index, const char* name,
                const char* function);
// The filled array; null, with its reference deleted, when Java threw while
// it was filled.
jobjectArray iFilledArray(JNIEnv* env, jobjectArray array);

#endif
