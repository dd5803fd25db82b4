// Shared helpers of the product's stand-ins: a call record that tests read,
// and failures that tests ask for.
//
//   ZYB_PRODUCT_LOG   file that receives one line per call ("name args")
//   ZYB_PRODUCT_FAIL  comma-separated list of "name" or "name=code": the named
//                     calls fail, answering the code (-1 when none is given)
#ifndef ZYBSTANDIN_H
#define ZYBSTANDIN_H

// Appends one formatted line to the call record, when one is asked for.
void standinRecord(const char* format, ...) __attribute__((format(printf, 1, 2)));

// 1 when the call `name` is to fail; its code is then stored in *code.
int standinFailure(const char* name, int* code);

// The same for a command that, failing as asked, prints the line `output`
// on standard output (none when it is null) and "NAME: failed as asked" on
// standard error first.
int standinCommandFails(const char* name, const char* output, int* code);

#endif
