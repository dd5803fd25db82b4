// What the services file can hold: checks of the texts IServiceFile writes
// or looks up, before anything reaches the registry library.
#ifndef ZYBISRVFTEXT_H
#define ZYBISRVFTEXT_H

#include <cstddef>

// A service name: 0; 5118 when it is null, empty, begins with a digit or
// holds a blank, a tab, a line feed or a number sign; 5006 when it does not
// fit the 80-byte name buffer.
int iCheckServiceName(const char* name);
// The protocol, aliases and comment of an entry: 0; 5144 for an empty
// protocol, an empty alias (two blanks in a row, a leading or trailing
// blank), a protocol or alias holding anything but one word, or a line feed
// in the comment; 5006 when the record cannot hold them with the name.
int iCheckServiceTexts(const char* name, const char* protocol, const char* aliases,
                       const char* comment);

#endif
