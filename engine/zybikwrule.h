// The value-rule language of the keyword table: alternatives separated by
// blanks, each a word with "*" wildcards or one of the forms I() F() R() S()
// L() P().
#ifndef ZYBIKWRULE_H
#define ZYBIKWRULE_H

#include <memory>

enum class RuleVerdict {
  Reject,
  Accept,
  Malformed,  // the rule text cannot be read; callers accept the value
};

// Answers P(): whether the file a value names can be read. The keyword's
// implementation joins relative names to its response file's folder and
// remembers the joined name to store it once the check has finished.
class RuleFileResolver {
 public:
  virtual ~RuleFileResolver() {}
  virtual bool acceptFile(const char* value) = 0;
};

// A rule text read once, to be checked against many values. Words refer to
// nothing outside it; the checks give the same verdicts as on the text.
struct CompiledRules;
struct CompiledRulesDeleter {
  void operator()(CompiledRules* rules) const;
};
using CompiledRulesPtr = std::unique_ptr<CompiledRules, CompiledRulesDeleter>;
// Never null; a text that cannot be read keeps what comes before the fault.
CompiledRulesPtr compileRules(const char* rules);
// True when reading the text used the locale's decimal point (a range form),
// so that the reading holds only while that decimal point does.
bool compiledRulesReadDecimals(const CompiledRules& rules);

// Checks value against rules. A null resolver accepts only absolute names of
// readable files in P().
RuleVerdict evaluateRules(const char* value, const char* rules, RuleFileResolver* files);
RuleVerdict evaluateRules(const char* value, const CompiledRules& rules, RuleFileResolver* files);
// The same check with word alternatives only: rule forms accept nothing.
RuleVerdict evaluateWordRules(const char* value, const char* rules);
RuleVerdict evaluateWordRules(const char* value, const CompiledRules& rules);
// Reads every alternative of rules (sub-rules of L() included) without a
// value: Malformed when any of them cannot be read, else Reject.
RuleVerdict checkRuleSyntax(const char* rules);
// True for a regular file that can be opened for reading; never blocks on a
// FIFO or device.
bool ruleFileIsReadable(const char* path);
// Quoted rule string starting at text (its first character is the opening
// quote): index of the closing quote or -1; *out (when out is not null) gets a
// malloc'd copy of a non-empty content with doubled quotes reduced, else null.
int ruleQuotedString(const char* text, char** out);

#endif
