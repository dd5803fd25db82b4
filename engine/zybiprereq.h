// Whether an add-on product may be installed here: some add-ons need one of a
// few base editions to be installed already.
#ifndef ZYBIPREREQ_H
#define ZYBIPREREQ_H

// 0 when the requirements are met (or the product has none, or is null);
// -1 when one is missing or a catalogue text cannot be read; the user is then
// told on standard output and through an error event.
int iCheckProdPreReqs(const char* product);

#endif
