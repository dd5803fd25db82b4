// Texts of the registry library's codes, looked up by ecfErrorGetDescription.
#ifndef ZYBECFGENREG_H
#define ZYBECFGENREG_H

// The text of a code of the registry's text files, or null.
const char* genregErrorText(int code);

#endif
