// The label texts of one summary. The instance part repeats the same few
// labels for every instance section; while a summary is being put together
// each label number is looked up in the catalogue once and its text (or the
// failure text and code) reused for the later lines. Nothing outlives the
// summary: the next one looks every label up anew.
#ifndef ZYBISUMMLABELS_H
#define ZYBISUMMLABELS_H

#include <string>
#include <vector>

class SummaryLabels {
 public:
  // What ureGetString answers for the number into a buffer of this size,
  // the buffer filled as it fills it.
  int get(int labelId, char* buffer, int size);

 private:
  struct Label {
    int id;
    int size;
    int rc;
    std::string text;
  };
  std::vector<Label> labels;
};

#endif
