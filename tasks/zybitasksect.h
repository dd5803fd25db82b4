// The response file's instance sections, walked in file order through the
// "INSTANCE" values: the tasks that work section by section share it.
#ifndef ZYBITASKSECT_H
#define ZYBITASKSECT_H

// Names of instance sections: 80 characters at most.
const int TSK_SECTION_SIZE = 81;

class InstanceSections {
 public:
  InstanceSections() : started(false), position(0) {}
  // The next section's name into section (TSK_SECTION_SIZE bytes); false
  // once none is left (or a value cannot be read).
  bool next(char* section);

 private:
  bool started;
  int position;
};

#endif
