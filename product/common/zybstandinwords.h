// The call record of a command that tests check word by word: who ran it and
// each argument as it arrived.
#ifndef ZYBSTANDINWORDS_H
#define ZYBSTANDINWORDS_H

#include <string>
#include <vector>

// Records "NAME uid=R euid=E [WORD] [WORD] ..." (each word escaped, one
// bracket pair per argument, so that blanks and quotes inside a word stay
// visible). The word after each word listed in secretAfter is recorded as
// "[********]": no secret reaches the record; so is the argument at
// secretIndex (1 for the first; 0: none), for a secret known by its place.
void standinRecordWords(const char* name, int argc, char** argv,
                        const std::vector<std::string>& secretAfter = {}, int secretIndex = 0);

#endif
