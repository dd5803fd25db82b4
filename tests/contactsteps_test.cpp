// The contact list and contact steps over small response files, in a silent
// install and in the wizard, with the project's own message texts; their
// place in the step lists and the walk that stops at the first of them that
// fails.
#include <gtest/gtest.h>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybitasks.h"
#include "zybitrc.h"
#include "zybivalcontact.h"
#include "zybivalmgr.h"
#include "zybivalret.h"
#include "zybrecorder.h"
#include "zybsteptest.h"
#include "zybure.h"

namespace {

// Return code 0, message number 0 and no tokens: the outcome of a step that passes. The tables
// below use it in both outcome columns.
const ZybStepOutcome kValid = {0, 0, {}};

class ContactStepsTest : public ZybStepTest {};

// ---------------------------------------------------------------------------
// The contact list
// ---------------------------------------------------------------------------

TEST_F(ContactStepsTest, ListStepChecksWhereTheListIsKept) {
  // The expected tokens differ for values that cannot be read: the 300-character host comes back
  // whole in message 5252, while the 1024-character mail server leaves an empty token in 5253.
  const std::string longHost(300, 'h');
  const std::string longServer(1024, 'm');
  // Each row holds a name, the file's text, text that goes below it, values set directly, and then
  // the outcomes for the silent install and the wizard. Values set directly can be empty, which a
  // line without a value cannot express: "KIV_SMTP_SERVER =" passes as if absent, while a direct
  // "" gives 5253. ELSEWHER, with eight characters, is read and then needs a host; ELSEWHERE, with
  // nine, counts as no location, which passes silently but is 5251 in the wizard. The location is
  // judged first, so without one a bad mail server goes unreported.
  const std::vector<Case> cases = {
      {"no location", "PROD = VANTRIL\n", "", {}, kValid, {4, 5251, {}}},
      {"local", "KIV_CONTACT_LIST = LOCAL\n", "", {}, kValid, kValid},
      {"local in small letters", "KIV_CONTACT_LIST = local\n", "", {}, kValid, kValid},
      {"local in mixed case", "PROD = VANTRIL\n", "KIV_CONTACT_LIST = LoCaL", {}, kValid, kValid},
      {"remote with its host", "KIV_CONTACT_LIST = REMOTE\nKIV_CONTACT_LIST_HOSTNAME = kivhost\n",
       "", {}, kValid, kValid},
      {"remote without host", "KIV_CONTACT_LIST = REMOTE\n", "", {}, {4, 5252, {""}},
       {4, 5252, {""}}},
      {"remote with a host line without value",
       "KIV_CONTACT_LIST = remote\nKIV_CONTACT_LIST_HOSTNAME =\n", "", {}, {4, 5252, {""}},
       {4, 5252, {""}}},
      {"remote with an empty host", "KIV_CONTACT_LIST = REMOTE\n", "",
       {{"KIV_CONTACT_LIST_HOSTNAME", ""}}, {4, 5252, {""}}, {4, 5252, {""}}},
      {"remote with a host too long to read", "KIV_CONTACT_LIST = REMOTE\n",
       "KIV_CONTACT_LIST_HOSTNAME = " + longHost, {}, {4, 5252, {longHost}},
       {4, 5252, {longHost}}},
      {"another location of eight characters needs a host", "PROD = VANTRIL\n",
       "KIV_CONTACT_LIST = ELSEWHER", {}, {4, 5252, {""}}, {4, 5252, {""}}},
      {"a location too long to read", "PROD = VANTRIL\n", "KIV_CONTACT_LIST = ELSEWHERE", {},
       kValid, {4, 5251, {}}},
      {"mail server", "KIV_CONTACT_LIST = LOCAL\nKIV_SMTP_SERVER = mailhost\n", "", {}, kValid,
       kValid},
      {"mail server line without value", "KIV_CONTACT_LIST = LOCAL\nKIV_SMTP_SERVER =\n", "", {},
       kValid, kValid},
      {"empty mail server", "KIV_CONTACT_LIST = LOCAL\n", "", {{"KIV_SMTP_SERVER", ""}},
       {4, 5253, {""}}, {4, 5253, {""}}},
      {"mail server too long to read", "KIV_CONTACT_LIST = LOCAL\n", "",
       {{"KIV_SMTP_SERVER", longServer}}, {4, 5253, {""}}, {4, 5253, {""}}},
      {"a mail server without a location", "PROD = VANTRIL\n", "",
       {{"KIV_SMTP_SERVER", longServer}}, kValid, {4, 5251, {}}},
  };
  // The list step belongs to no section, hence the empty prefix. ContactStepsKeepTheirPlaces
  // expects the same prefix and the ID 1600 from the manager's list.
  runCases<IValidatorContactList>(cases, "", 1600);
}

// ---------------------------------------------------------------------------
// One contact
// ---------------------------------------------------------------------------

// Instances whose owners pass their steps (new accounts with what they need).
const char kInstances[] =
    "INSTANCE = inst1\ninst1.NAME = zybone\ninst1.GROUP_NAME = zybgrp\ninst1.PASSWORD = OnePw1\n"
    "INSTANCE = inst2\ninst2.NAME = zybtwo\ninst2.GROUP_NAME = zybgrp\ninst2.PASSWORD = TwoPw2\n";
// The pieces from here to kPassword each end in a newline, so tests can join them in any order and
// leave one out to make a value absent. The c1 in the keys must stay the same as the prefix handed
// to the step.
const char kContact[] = "CONTACT = c1\n";
const char kName[] = "c1.CONTACT_NAME = Ada Lovelace\n";
const char kEmail[] = "c1.EMAIL = ada@example.com\n";
// Names the second listed instance, so the valid cases pass only if the lookup goes beyond the
// first one.
const char kInstance[] = "c1.INSTANCE = inst2\n";
const char kRemote[] = "KIV_CONTACT_LIST = REMOTE\nKIV_CONTACT_LIST_HOSTNAME = kivhost\n";
const char kUser[] = "KIV_CONTACT_LIST_USERNAME = kivuser\n";
// The value is also the secret that ThePasswordReachesNoTraceAndNoMessage searches for; change
// both together, or that test looks for text that was never in the file.
const char kPassword[] = "KIV_CONTACT_LIST_PASSWORD = Pw0rdSecret\n";

TEST_F(ContactStepsTest, ContactStepChecksOneContact) {
  const std::string contact = std::string(kInstances) + kContact;
  // Rows append to this complete contact, override one of its values, or rebuild it with one piece
  // left out. A directly set value wins over the file's line: with c1.CONTACT_NAME set to "" the
  // result is 5276, although the file has a name.
  const std::string valid = contact + kName + kEmail + kInstance;
  const std::string remote = valid + kRemote;
  const std::string longName(129, 'n');
  const std::string longEmail(1024, 'e');
  const std::string longUser(1024, 'u');
  // In the silent column an absent value gives code 1 and one that is present but unusable gives
  // 4. The wizard answers 4 for an absent name too, but keeps 1 for an absent e-mail address.
  // Instance and pager are checked in the silent install only, so their rows pass in the wizard.
  // User and password count only when the location is REMOTE in any case. This step reads longer
  // locations than the list step: REMOTE_XY is read and is simply not remote, while 99 characters
  // give 5251.
  const std::vector<Case> cases = {
      {"valid", valid, "", {}, kValid, kValid},
      {"valid with a pager", valid + "c1.PAGER = YES\n", "", {}, kValid, kValid},
      {"no name", contact + kEmail + kInstance, "", {}, {1, 5275, {}}, {4, 5275, {}}},
      {"a name line without value is no name", contact + "c1.CONTACT_NAME =\n" + kEmail + kInstance,
       "", {}, {1, 5275, {}}, {4, 5275, {}}},
      {"no name and no e-mail address stops at the name", contact + kInstance, "", {},
       {1, 5275, {}}, {4, 5275, {}}},
      {"empty name", valid, "", {{"c1.CONTACT_NAME", ""}}, {1, 5276, {""}}, {4, 5276, {""}}},
      {"name too long to read",
       contact + "c1.CONTACT_NAME = " + longName + "\n" + kEmail + kInstance, "", {},
       {1, 5276, {longName}}, {4, 5276, {longName}}},
      {"no e-mail address", contact + kName + kInstance, "", {}, {1, 5277, {}}, {1, 5277, {}}},
      {"e-mail address too long to read", contact + kName + kInstance, "",
       {{"c1.EMAIL", longEmail}}, {4, 5278, {longEmail}}, {4, 5278, {longEmail}}},
      {"no instance", contact + kName + kEmail, "", {}, {1, 5279, {"c1"}}, kValid},
      {"an instance that is not listed", contact + kName + kEmail + "c1.INSTANCE = inst9\n", "", {},
       {4, 5280, {"inst9"}}, kValid},
      {"the instance in another case", contact + kName + kEmail + "c1.INSTANCE = INST1\n", "", {},
       kValid, kValid},
      {"an instance too long to read", contact + kName + kEmail, "c1.INSTANCE = instance9", {},
       {4, 5280, {""}}, kValid},
      {"no instance listed at all", std::string(kContact) + kName + kEmail + kInstance, "", {},
       {4, 5280, {"inst2"}}, kValid},
      {"empty pager", valid, "", {{"c1.PAGER", ""}}, {4, 5281, {}}, kValid},
      {"local list ignores the account", valid + "KIV_CONTACT_LIST = LOCAL\n", "", {}, kValid,
       kValid},
      {"remote list with its account", remote + kUser + kPassword, "", {}, kValid, kValid},
      {"remote list in small letters without a user",
       valid + "KIV_CONTACT_LIST = remote\nKIV_CONTACT_LIST_HOSTNAME = kivhost\n", "", {},
       {1, 5282, {}}, {1, 5282, {}}},
      {"remote list with a user too long to read", remote + kPassword, "",
       {{"KIV_CONTACT_LIST_USERNAME", longUser}}, {4, 5283, {longUser}}, {4, 5283, {longUser}}},
      {"remote list without a password", remote + kUser, "", {}, {1, 5284, {}}, {1, 5284, {}}},
      {"remote list with an empty password", remote + kUser, "",
       {{"KIV_CONTACT_LIST_PASSWORD", ""}}, {4, 5285, {}}, {4, 5285, {}}},
      {"remote list with a password too long to read", remote + kUser,
       "KIV_CONTACT_LIST_PASSWORD = " + std::string(43, 'w'), {}, {4, 5285, {}}, {4, 5285, {}}},
      {"a location of nine characters is not remote", valid, "KIV_CONTACT_LIST = REMOTE_XY", {},
       kValid, kValid},
      {"a location too long to read", valid, "KIV_CONTACT_LIST = " + std::string(99, 'R'), {},
       {1, 5251, {}}, {1, 5251, {}}},
  };
  runCases<IValidatorContact>(cases, "c1", 3900);
}

TEST_F(ContactStepsTest, ContactStepWithoutASection) {
  // The file holds a complete contact, so the failure can only come from the step having no prefix
  // to look under.
  load(std::string(kInstances) + kContact + kName + kEmail + kInstance);
  IValidatorContact step;
  // The message is the same with either flag, but the return code changes from 1 to 5.
  expect(step, true, {1, 5359, {}});
  expect(step, false, {5, 5359, {}});
}

// The contact list's password is read but never shown: not in a trace
// record, not in a message, also when it cannot be read.
TEST_F(ContactStepsTest, ThePasswordReachesNoTraceAndNoMessage) {
  const std::string valid = std::string(kInstances) + kContact + kName + kEmail + kInstance +
                            kRemote + kUser;
  // These 51 characters begin with the secret, so even a value cut off after its first 11
  // characters would still show it. The table above already expects 43 characters to be refused.
  const std::string tooLong = "Pw0rdSecret" + std::string(40, 'x');
  struct Case {
    std::string file;
    std::string below;
    int rc;
  };
  // One password that is read and one that is not, since the failing path also builds a message.
  // The second row leaves kPassword out so that the long value is the only one.
  const Case cases[] = {{valid + kPassword, "", 0},
                        {valid, "KIV_CONTACT_LIST_PASSWORD = " + tooLong, 4}};
  for (const Case& c : cases) {
    load(c.file, c.below);
    IValidatorContact step;
    step.setPrefix("c1");
    const TracedRun run = runWithSecret(step, "Pw0rdSecret");
    EXPECT_EQ(run.rc, c.rc);
    // Without a recorded event the search for the secret would prove nothing.
    EXPECT_NE(run.events, 0u);
    const char* message = run.message;
    ASSERT_EQ(message != nullptr, c.rc != 0);
    if (message != nullptr) {
      // Comparing the whole text with 5285 built from no tokens rules out any added value.
      EXPECT_EQ(std::string(message), zybStepText(5285, {}));
    }
  }
}

// Every message of the steps has a text of its own, with a place for the
// token of those that take one.
TEST_F(ContactStepsTest, EveryMessageHasItsText) {
  // A number belongs here if the tables above expect a token with it, even an empty one. A new
  // message must be added to one of the two lists to be checked.
  const int withToken[] = {5252, 5253, 5276, 5278, 5279, 5280, 5283};
  const int withoutToken[] = {5251, 5275, 5277, 5281, 5282, 5284, 5285, 5359};
  std::vector<std::string> seen;
  for (int number : withToken) {
    const std::string shown = zybStepText(number, {"TOKEN_SHOWN"});
    EXPECT_NE(shown.find("TOKEN_SHOWN"), std::string::npos) << number << ": " << shown;
    seen.push_back(shown);
  }
  for (int number : withoutToken) {
    const std::string shown = zybStepText(number, {});
    // A remaining percent sign would be a place for a token that nobody fills.
    EXPECT_EQ(shown.find('%'), std::string::npos) << number << ": " << shown;
    seen.push_back(shown);
  }
  // Compares each pair once, 105 pairs for the 15 texts; starting at i + 1 keeps a text from being
  // compared with itself.
  for (size_t i = 0; i < seen.size(); ++i) {
    for (size_t j = i + 1; j < seen.size(); ++j) EXPECT_NE(seen[i], seen[j]);
  }
}

// ---------------------------------------------------------------------------
// In the lists
// ---------------------------------------------------------------------------

typedef std::vector<std::pair<unsigned long, std::string>> StepList;

// Keeps only the contact steps (3900), the list step (1600) and the database steps (8), in the
// manager's order, so other steps can come and go without changing the expected lists.
StepList contactStepsOf(IValidatorManager& manager) {
  StepList list;
  ILIST<IValidatorStep>& steps = manager.getSteps();
  // The list keeps its own position, so the walk has to be put back to the start first.
  steps.reset();
  for (IValidatorStep* step = steps.getNext(); step != nullptr; step = steps.getNext()) {
    if (step->getID() == 3900 || step->getID() == 1600 || step->getID() == 8) {
      list.emplace_back(step->getID(), step->getPrefix());
    }
  }
  return list;
}

// The silent list has one contact step for each CONTACT value, in file order,
// after the database steps and before the list step; the wizard's has one
// under its contact prefix.
TEST_F(ContactStepsTest, ContactStepsKeepTheirPlaces) {
  // The contacts stand in reverse name order with the database between them. The expected db1, c2,
  // c1 therefore shows both that steps are grouped by kind and that contacts keep file order
  // rather than being sorted.
  load(std::string(kInstances) + "CONTACT = c2\nDATABASE = db1\nCONTACT = c1\n");
  engine->setSilentInstall(1);
  IValidatorManager silent;
  ASSERT_EQ(silent.addSteps(), 0);
  EXPECT_EQ(contactStepsOf(silent), (StepList{{8, "db1"}, {3900, "c2"}, {3900, "c1"}, {1600, ""}}));
  silent.deleteSteps();

  engine->setSilentInstall(0);
  IValidatorValueRetrieverSilent retriever;
  retriever.setContactPrefix("CONTACT_PAGE");
  IValidatorManager wizard;
  // The retriever carries the contact prefix, so it is set before addSteps builds the list. The
  // file's own c1 and c2 get no steps in the wizard.
  wizard.setValueRetriever(&retriever);
  ASSERT_EQ(wizard.addSteps(), 0);
  EXPECT_EQ(contactStepsOf(wizard), (StepList{{3900, "CONTACT_PAGE"}, {1600, ""}}));
  ASSERT_NE(wizard.getStep(3900), nullptr);
  EXPECT_STREQ(wizard.getStep(3900)->getPrefix(), "CONTACT_PAGE");
  wizard.deleteSteps();
}

// The silent walk stops at the first contact that fails, before the list
// step; with every contact valid, the list step has its say.
TEST_F(ContactStepsTest, SilentWalkStopsAtTheFirstFailingContactStep) {
  // Complete except for the e-mail address, which the last case appends.
  const std::string second = "CONTACT = c2\nc2.CONTACT_NAME = Bob\nc2.INSTANCE = inst1\n";
  struct Case {
    const char* name;
    std::string file;
    int code;
    int number;
  };
  const std::string contacts = std::string(kInstances) + kContact + kName + kEmail + kInstance;
  // The first case has two faults, c2 without an address and a remote list without a host; getting
  // 5277 rather than 5252 shows that the contact step ran first and ended the walk. The second has
  // only the host fault. The last names no location, which the list step accepts in a silent
  // install.
  const Case cases[] = {
      {"second contact without e-mail address, list without host",
       contacts + second + "KIV_CONTACT_LIST = REMOTE\n" + kUser + kPassword, 1, 5277},
      {"remote list without host", contacts + "KIV_CONTACT_LIST = REMOTE\n" + kUser + kPassword, 4,
       5252},
      {"all valid", contacts + second + "c2.EMAIL = bob@example.com\n", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load(c.file);
    engine->setSilentInstall(1);
    IValidatorValueRetrieverSilent retriever;
    IValidatorManager manager;
    manager.setValueRetriever(&retriever);
    ASSERT_EQ(manager.addSteps(), 0);
    // No case expects -1, so a walk that never sets the code fails the comparison below.
    int code = -1;
    testing::internal::CaptureStdout();
    const int status = TaskRunValidatorSteps::runSteps(manager, &code);
    const std::string printed = testing::internal::GetCapturedStdout();
    // The status is 3 for either failure; the code tells them apart, being the failing step's own
    // 1 or 4.
    EXPECT_EQ(status, c.code == 0 ? 0 : 3);
    EXPECT_EQ(code, c.code);
    if (c.number != 0) {
      // Of the numbers used here only 5252 takes a token, and it is empty because no host was
      // given.
      const std::string message =
          zybStepText(c.number, c.number == 5252 ? std::vector<std::string>{""}
                                                 : std::vector<std::string>{});
      EXPECT_NE(printed.find(message.substr(0, 40)), std::string::npos) << printed;
    } else {
      // A walk in which every step passes prints nothing at all.
      EXPECT_EQ(printed, "");
    }
    manager.deleteSteps();
  }
}

}  // namespace
