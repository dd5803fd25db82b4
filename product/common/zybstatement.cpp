/*
 * Holds each statement both as text and as words, then picks the one handler that answers it. Both
 * builders fill every field, because prepared answers are looked up by the text while the
 * recognizers compare words. Running tries the prepared answer first, then the recognizers in a
 * fixed order where the first match wins, and falls back to the unknown-statement answer.
 */
#include "zybstatement.h"

#include <strings.h>
#include "zybdbcmd.h"
#include "zybdbmcfg.h"
#include "zybinststate.h"
#include "zybkivstmt.h"
#include "zybtoolscat.h"

namespace {

const char* const BLANKS = " \t\r\n";

}  // namespace

ZybStatement zybStatementFromText(const std::string& text) {
  ZybStatement statement;
  statement.text = text;
  statement.instance = standinProcessorInstance();
  size_t at = text.find_first_not_of(BLANKS);
  // For "LIST  DB " the first word spans 0 to 4, the next search skips both blanks to 6, and the
  // trailing blank leaves npos, which ends the loop without an empty word.
  while (at != std::string::npos) {
    const size_t end = text.find_first_of(BLANKS, at);
    statement.words.push_back(text.substr(at, end == std::string::npos ? end : end - at));
    at = end == std::string::npos ? end : text.find_first_not_of(BLANKS, end);
  }
  return statement;
}

ZybStatement zybStatementFromWords(const std::vector<std::string>& words) {
  ZybStatement statement;
  statement.words = words;
  statement.instance = standinProcessorInstance();
  for (const std::string& word : words)
    statement.text += (statement.text.empty() ? "" : " ") + word;
  return statement;
}

bool zybStatementBegins(const ZybStatement& statement, const std::vector<const char*>& words) {
  if (statement.words.size() < words.size()) return false;
  for (size_t i = 0; i < words.size(); ++i)
    if (strcasecmp(statement.words[i].c_str(), words[i]) != 0) return false;
  return true;
}

ClpAnswer zybRunStatement(const ZybStatement& statement) {
  ClpAnswer answer = clpAnswerFor(statement.text);
  if (answer.answered) return answer;
  if (zybIsDbmConfigStatement(statement)) return zybUpdateDbmConfig(statement);
  if (zybIsToolsCatalogStatement(statement)) return zybCreateToolsCatalog(statement);
  if (zybStatementBegins(statement, {"CREATE", "DATABASE"})) return zybCreateDatabase(statement);
  // The exact count matters: a longer statement with this beginning goes on to the administration
  // handler.
  if (statement.words.size() == 3 && zybStatementBegins(statement, {"LIST", "DB", "DIRECTORY"}))
    return zybListDbDirectory(statement);
  if (zybAdminStatement(statement, &answer)) return answer;
  return clpUnknownStatement(statement.text);
}

std::string zybAnswerPrintout(const ClpAnswer& answer) {
  std::string printout;
  for (const std::string& line : answer.lines) printout += line + "\n";
  if (!answer.message.empty()) printout += answer.message + "\n";
  return printout;
}
