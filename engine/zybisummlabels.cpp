#include "zybisummlabels.h"

#include <cstring>

#include "zybiexp.h"

int SummaryLabels::get(int labelId, char* buffer, int size) {
  for (const Label& label : labels) {
    if (label.id == labelId && label.size == size) {
      memcpy(buffer, label.text.c_str(), label.text.size() + 1);
      return label.rc;
    }
  }
  const int rc = ureGetString(labelId, buffer, size, nullptr);
  if (buffer != nullptr && size > 0) labels.push_back({labelId, size, rc, std::string(buffer)});
  return rc;
}
