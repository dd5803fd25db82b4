// The state the query governor's commands keep, in files of /var/zyb/jorv,
// so that a later command sees what an earlier one made:
//   instances  one line per query-governor instance: "SERVICE<TAB>MODE"
//              (the service name or port after -p, the mode option)
//   servers    one line per set-up server: "DB<TAB>JORVADMIN<TAB>USER" and
//              the other options as "<TAB>OPTION=VALUE" (never the password)
#ifndef JORVSTATE_H
#define JORVSTATE_H

#include <string>
#include <vector>

// The lines of the state file (none when it does not exist); false when it
// exists but cannot be read.
bool jorvReadLines(const char* file, std::vector<std::string>* lines);
// Rewrites the state file with the lines (the directory made when missing);
// 0 or an errno value.
int jorvWriteLines(const char* file, const std::vector<std::string>& lines);
// The first tab-separated field of a state line.
std::string jorvKey(const std::string& line);
// True when a value can stand in a state line (no tab, no line feed).
bool jorvStorable(const std::string& value);

#endif
