#include "zybure.h"
#include "zybitrc.h"

int URE::addToSummaryString(const char*) { return 0; }
int URE::addToResultString(const char*) { return 0; }
int URE::appendBaseSummary(const char*, const char*, int) { return 0; }
int URE::appendBaseSummary(int, const char*, int) { return 0; }
int URE::appendBaseSummary(int, int, int) { return 0; }
int URE::appendBaseSummary(const char*, int, int) { return 0; }
int URE::getSummary(char* buffer, int size) { if (buffer && size > 0) buffer[0] = '\0'; return 0; }
int URE::getResultSummary(char*, uint32_t) { return 5011; }
void URE::printSummary() const {}
void URE::printResult() const {}
int URE::writeJavaGUIFile(char*, int) { return 5046; }
int URE::removeJavaGUIFile() { return 5011; }
void URE::appendProduct() {}
void URE::appendTypical() {}
void URE::appendComponents() {}
void URE::appendLangs() {}
void URE::appendEncodings() {}
void URE::appendInstances(uint32_t) {}
void URE::appendAdminServer() {}
void URE::appendDatabase(const char*, const char*, int) {}
void URE::appendContactInfo() {}
void URE::appendTIRVORepDaemon() {}
void URE::appendTIRVOTarget(const char*) {}
void URE::appendJFS(const char*) {}
void URE::appendUserInfo(IUser*, int) {}
void URE::appendTIRVODrives(const char*) {}
void URE::appendTIRVOAdmin() {}
