// The profile registry below a scratch root: the variable table, profile
// lines and value order, the caches and their resets, the instance list and
// its enumeration, node records and scans, environment blocks, and the
// global registry's records.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/zybrewrite.h"
#include "sqloenvcodes.h"
#include "sqloenvfile.h"
#include "sqloenvint.h"
#include "sqloenvprf.h"
#include "sqloenvreg.h"
#include "sqloenvtable.h"
#include "zybenginetest.h"
#include "zybgenregbin.h"
#include "zybrunnertest.h"
#include "zybsqloenv.h"

namespace {

// Google Test cases that drive the registry through its numbered actions and its internal helpers,
// then compare the return codes with the exact bytes and modes left on disk. The RegistryTest
// fixture points the registry at a scratch directory and clears the environment variables that
// lookups consult, so results depend on the files a test writes itself. Caches outlive a single
// call, so a test that writes a profile behind the library's back normally resets them before it
// expects the new content, and leaves the reset out where staleness is the point. The helpers reg,
// set and get supply the writable buffers the calls take, and get folds a failure code into its
// string so one comparison covers both outcomes.
const char GLOBAL[] = "zybglobalpf";
// Instance names that are no account on the machine: their homes are
// "<root>/u/NAME".
const char INST1[] = "zti1";
const char INST2[] = "zti2";

// Unset before each fixture test and again after it. A test that changes a variable outside this
// list has to guard it with its own ZybScopedEnv, as CachedLookupsAndTheirResets does for USER.
const char* const SYSTEM_VARIABLES[] = {
    "ZYBINSTANCE", "ZYBINSTDEF", "ZYBINSTPROF", "ZYBPATH",   "ZYBNODE",     "ZYBADMINSERVER",
    "ZYBENVLIST",  "ZYBCOMM",    "ZYBMEMDBG",   "ZYBSYSTEM", "ZYBCODEPAGE", "HOME_ZYBT"};

class RegistryTest : public ZybScratchTest {
 protected:
  // The root and the environment are put in place first and the caches reset last, so nothing
  // remembered from an earlier test survives into the new root.
  void SetUp() override {
    ZybScratchTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so the failure has to be
    // checked here before scratch is used.
    if (HasFatalFailure()) return;
    for (const char* name : SYSTEM_VARIABLES) saved.emplace_back(new ZybScopedEnv(name, nullptr));
    // The global registry's records go to this file, which the registration tests read back line
    // by line.
    saved.emplace_back(new ZybScopedEnv("ZYB_GENREGBIN_FILE", (scratch + "/genreg").c_str()));
    saved.emplace_back(new ZybScopedEnv("ZYB_DIAG_LOG", (scratch + "/diag.log").c_str()));
    // Cleared so that an inherited value cannot inject failures;
    // GlobalRegistryFailuresAreOnlyLogged sets it on purpose.
    saved.emplace_back(new ZybScopedEnv("ZYB_GENREGBIN_FAIL", nullptr));
    EnvSetRegistryRootForTests(scratch.c_str());
    EnvResetForTests();
  }
  // Runs even when SetUp stopped early; saved may then be empty and the loop over it does nothing.
  // The caches are emptied before the root and the environment change back.
  void TearDown() override {
    EnvResetForTests();
    EnvSetRegistryRootForTests(nullptr);
    // Must come before the unset loop: anything these destructors put back for a listed variable
    // is cleared again below.
    for (ZybScopedEnv* env : saved) delete env;
    // sqloPutEnv leaves its assignments in the environment.
    for (const char* name : SYSTEM_VARIABLES) unsetenv(name);
    ZybScratchTest::TearDown();
  }

  // The registry's usual directory with the scratch root in front of it.
  std::string regDir() { return scratch + "/var/zyb/v81"; }
  std::string listFile() { return regDir() + "/profiles.reg"; }
  std::string globalFile() { return regDir() + "/default.env"; }
  std::string sqllib(const char* instance) { return scratch + "/u/" + instance + "/sqllib"; }
  std::string profileFile(const char* instance) { return sqllib(instance) + "/profile.env"; }

  // The ASSERT needs a void function and on failure leaves just this helper; the calling test
  // carries on.
  void createRegistry() { ASSERT_EQ(sqloPRegProfilePE(SQLO_PROF_CREATE_REGISTRY, nullptr, -1), 0); }
  // Makes the directory alone. Profile, node list and node directory stay absent, which several
  // tests rely on when they check that a refused write or a plain read created nothing.
  void makeHome(const char* instance) {
    ASSERT_EQ(system(("mkdir -p '" + sqllib(instance) + "'").c_str()), 0);
  }
  // A registry with both instances registered and their homes made.
  void twoInstances() {
    createRegistry();
    for (const char* name : {INST1, INST2}) {
      makeHome(name);
      ASSERT_EQ(reg(SQLO_PROF_ADD_INSTANCE, name), 0);
    }
  }
  // Hands the call a writable, zero-padded buffer, because the same parameter is an output for the
  // enumerating actions. A null name becomes an empty string, not a null pointer; tests that need
  // a real null call sqloPRegProfilePE directly.
  int reg(int action, const char* name, int node = -1) {
    std::string buffer = name != nullptr ? name : "";
    buffer.resize(64, '\0');
    return sqloPRegProfilePE(action, &buffer[0], node);
  }
  // The name and value are copied because the call takes non-const pointers. A null value is
  // passed on as null, which differs from the empty string that asks for the variable's removal.
  int set(const char* variable, const char* value, const char* instance, int node = -1) {
    std::string name = variable;
    std::string text = value != nullptr ? value : "";
    return sqloPRegValuePE(SQLO_PREG_SET, nullptr, &name[0], value != nullptr ? &text[0] : nullptr,
                           instance, node);
  }
  // The value of action 3, or "<code>" when it fails.
  std::string get(const char* variable, const char* instance, int node = -1) {
    std::string name = variable;
    // The filler text exposes a call that reports success without writing its answer: the
    // comparison then shows "unchanged" instead of passing for an empty value. The size leaves
    // room for 255 characters and the terminator.
    char value[256] = "unchanged";
    int rc = sqloPRegValuePE(SQLO_PREG_GET, nullptr, &name[0], value, instance, node);
    if (rc != 0) return "<" + std::to_string(static_cast<unsigned>(rc)) + ">";
    return value;
  }
  // Formats a code exactly as get does, as an unsigned decimal: 0x870f0104 becomes "<2265907460>".
  // Without the cast the same code would print as a negative number.
  static std::string code(int rc) { return "<" + std::to_string(static_cast<unsigned>(rc)) + ">"; }
  // The position between the calls is kept by the library, not passed in. The loop ends at the
  // first nonzero code, so an error looks the same as the end of the list.
  std::vector<std::string> enumerateInstances() {
    std::vector<std::string> names;
    // Eleven characters and the terminator, the longest name the list gives out;
    // InstanceListParsingAndEnumeration checks the cut.
    char name[12];
    for (int rc = sqloPRegProfilePE(SQLO_PROF_FIRST_INSTANCE, name, -1); rc == 0;
         rc = sqloPRegProfilePE(SQLO_PROF_NEXT_INSTANCE, name, -1))
      names.push_back(name);
    return names;
  }

  // Owned raw pointers, filled in SetUp and deleted in TearDown.
  std::vector<ZybScopedEnv*> saved;
};

// Uses lstat, so a link reports its own mode and not its target's. A missing file gives 0, which
// fails a comparison with any mode expected here.
mode_t modeOf(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

}  // namespace

// ---------------------------------------------------------------- the table

TEST(EnvVarList, GeneratorReproducesCommittedTable) {
  // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
  // pointer to a literal.
  char dir[] = "/tmp/envgenXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string out = std::string(dir) + "/table.cpp";
  std::string cmd = std::string("python3 '") + ZYB_SOURCE_DIR + "/tools/gen_env_var_list.py' '" +
                    ZYB_SOURCE_DIR + "/tools/env_var_list.txt' '" + out + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // A byte-for-byte comparison, so even a formatting difference between the generator's output and
  // the committed table fails.
  EXPECT_EQ(zybReadFile(out),
            zybReadFile(std::string(ZYB_SOURCE_DIR) + "/engn/sqo/sqloenvtable_generated.cpp"))
      << "run tools/gen_env_var_list.py after changing tools/env_var_list.txt";
  // The file goes first because rmdir removes nothing but an empty directory.
  unlink(out.c_str());
  rmdir(dir);
}

TEST(EnvVarList, GeneratorRefusesAWrongCount) {
  char dir[] = "/tmp/envgenXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string data = zybReadFile(std::string(ZYB_SOURCE_DIR) + "/tools/env_var_list.txt");
  // One registry flag dropped: ZYBCOMM 24 becomes 20.
  std::string::size_type at = data.find("ZYBCOMM 24");
  // Stops here if the list no longer has this text; replace with npos would throw.
  ASSERT_NE(at, std::string::npos);
  // Ten is the length of the text found and also of its replacement, so the rest of the list stays
  // as it was.
  data.replace(at, 10, "ZYBCOMM 20");
  std::string in = std::string(dir) + "/list.txt";
  std::string out = std::string(dir) + "/table.cpp";
  ASSERT_EQ(zybWriteFile(in, data), 0);
  std::string cmd = std::string("python3 '") + ZYB_SOURCE_DIR + "/tools/gen_env_var_list.py' '" +
                    in + "' '" + out + "' 2>/dev/null";
  EXPECT_NE(std::system(cmd.c_str()), 0);
  // Refusing also means leaving no output behind, so a build cannot pick up a table made from a
  // wrong list.
  EXPECT_NE(access(out.c_str(), F_OK), 0);
  zybRemoveScratch(dir);
}

TEST(EnvVarList, NamesAndIndexes) {
  EXPECT_EQ(sqloEnvNameToIndex("ZYBPATH"), ENV_IDX_ZYBPATH);
  EXPECT_EQ(sqloEnvNameToIndex("AGENT_PID"), 0);
  // The last index: valid ones run from 0 to 394, and 395 is refused below. A name that is not
  // found gives -1, which the calls taking an index refuse as well.
  EXPECT_EQ(sqloEnvNameToIndex("TIRV_AUTOSTART"), 394);
  EXPECT_EQ(sqloEnvNameToIndex("zybpath"), -1);  // exact case
  EXPECT_EQ(sqloEnvNameToIndex("ZYBPAT"), -1);   // whole name
  EXPECT_EQ(sqloEnvNameToIndex("ZYB_FORCE_TRUNCATION"), -1);
  const char* name = nullptr;
  EXPECT_EQ(sqloGetEnvName(ENV_IDX_ZYBINSTANCE, &name), 0);
  EXPECT_STREQ(name, "ZYBINSTANCE");
  EXPECT_EQ(sqloGetEnvName(395, &name), SQLO_RC_BAD_ARGUMENT);
  EXPECT_EQ(sqloGetEnvName(-1, &name), SQLO_RC_BAD_ARGUMENT);
  EXPECT_EQ(sqloGetEnvName(0, nullptr), SQLO_RC_BAD_ARGUMENT);
  const char* value = nullptr;
  EXPECT_EQ(sqloGetEnvInternal(395, &value), SQLO_RC_BAD_ARGUMENT);
  EXPECT_EQ(sqloPutEnv(-1, "x"), SQLO_RC_BAD_ARGUMENT);
  EXPECT_EQ(sqloPRegValuePE(SQLO_PREG_CURRENT_NODE, nullptr, nullptr, nullptr, nullptr, -1),
            SQLO_RC_NO_REGISTRY);
}

// ---------------------------------------------------------------- profile lines

struct LineCase {
  // Written to the profile with a line feed added; one case holds two lines.
  const char* line;
  const char* variable;
  const char* expected;  // null: not set
};

TEST_F(RegistryTest, ProfileLinesAsRead) {
  // An unquoted value ends at the first blank, so "a b" reads as "a"; a quoted one runs to its
  // matching quote, or to the end of the line when that is missing. Names in a profile match in
  // any case, although sqloEnvNameToIndex wants the exact one. Of two lines for one variable the
  // later wins.
  const LineCase cases[] = {
      {"ZYBCOMM='a b'", "ZYBCOMM", "a b"},
      {"ZYBCOMM=a b", "ZYBCOMM", "a"},
      {"ZYBCOMM = 'x'", "ZYBCOMM", nullptr},    // the blank belongs to the name
      {"zybcomm=x", "ZYBCOMM", "x"},            // names in any case
      {"ZYBCOMM=\"it's\"", "ZYBCOMM", "it's"},  // double quotes
      {"ZYBCOMM='unterminated", "ZYBCOMM", "unterminated"},
      {"   ZYBCOMM='lead'", "ZYBCOMM", "lead"},
      {"# ZYBCOMM='comment'", "ZYBCOMM", nullptr},
      {"ZYBCOMM", "ZYBCOMM", ""},               // a known name alone: empty value
      {"ZYBMEMDBG='low'", "ZYBMEMDBG", "LOW"},  // an upper-case variable
      {"NOSUCHVAR='x'", "ZYBCOMM", nullptr},
      {"ZYBCOMM='first'\nZYBCOMM='second'", "ZYBCOMM", "second"},
      {"ZYBCOMM='NULL'", "ZYBCOMM", ""},  // action 3 answers "NULL" as empty
  };
  createRegistry();
  makeHome(INST1);
  ASSERT_EQ(reg(SQLO_PROF_ADD_INSTANCE, INST1), 0);
  for (const LineCase& c : cases) {
    // Each round replaces the file behind the cache, so without this reset the previous line would
    // still answer.
    EnvResetForTests();
    ASSERT_EQ(zybWriteFile(profileFile(INST1), std::string(c.line) + "\n"), 0);
    EXPECT_EQ(get(c.variable, INST1), c.expected ? c.expected : code(SQLO_RC_NOT_SET)) << c.line;
  }
}

TEST_F(RegistryTest, LongValuesAndLinesAreCutNotSplit) {
  createRegistry();
  makeHome(INST1);
  ASSERT_EQ(reg(SQLO_PROF_ADD_INSTANCE, INST1), 0);
  // A 300-character value: its tail is no line of its own on the next read.
  const std::string longValue = std::string(290, 'v') + "ZYBSYSTEM=x";
  ASSERT_EQ(zybWriteFile(profileFile(INST1), "ZYBCOMM='" + longValue + "'\n"), 0);
  // The value has 290 letters v and 11 more characters, 301 in all; a read answers the first 255,
  // which are all v.
  EXPECT_EQ(get("ZYBCOMM", INST1), longValue.substr(0, 255));
  EXPECT_EQ(get("ZYBCODEPAGE", INST1), code(SQLO_RC_NOT_SET));
}

TEST_F(RegistryTest, ValuesThatCannotBeWrittenAreRefused) {
  twoInstances();
  // Written as it stands, the line feed would end the line and set ZYBCODEPAGE through a change of
  // ZYBCOMM.
  EXPECT_EQ(set("ZYBCOMM", "tcpip\nZYBCODEPAGE=1208", INST1), SQLO_RC_BAD_ARGUMENT);
  EXPECT_EQ(set("ZYBCOMM", "both ' and \"", INST1), SQLO_RC_BAD_ARGUMENT);
  // The value is checked before the file is touched, so the refusals have not even created it.
  EXPECT_NE(access(profileFile(INST1).c_str(), F_OK), 0);
  // A single quote is written between double quotes and reads back whole.
  EXPECT_EQ(set("ZYBCOMM", "it's", INST1), 0);
  EXPECT_EQ(zybReadFile(profileFile(INST1)), "ZYBCOMM=\"it's\"\n");
  // Makes the next read come from the file; the cached copy would prove nothing about the quoting.
  EnvResetForTests();
  EXPECT_EQ(get("ZYBCOMM", INST1), "it's");
  // A value longer than a read answers would read back cut: refused whole.
  const std::string longest(ENV_VALUE_MAX, 'v');
  // One character over the limit. The check of the file after it shows that the earlier value is
  // neither cut nor lost.
  EXPECT_EQ(set("ZYBCOMM", (longest + "w").c_str(), INST1), SQLO_RC_BAD_ARGUMENT);
  EXPECT_EQ(zybReadFile(profileFile(INST1)), "ZYBCOMM=\"it's\"\n");
  EXPECT_EQ(set("ZYBCOMM", longest.c_str(), INST1), 0);
  EnvResetForTests();
  EXPECT_EQ(get("ZYBCOMM", INST1), longest);
  // Not in the table, or not a registry variable.
  EXPECT_EQ(set("ZYB_FORCE_TRUNCATION", "ON", INST1), SQLO_RC_BAD_ARGUMENT);
  EXPECT_EQ(set("HOME", "/x", INST1), SQLO_RC_BAD_ARGUMENT);
}

TEST_F(RegistryTest, RewritesKeepTheOrderOfLines) {
  twoInstances();
  ASSERT_EQ(
      zybWriteFile(profileFile(INST1), "ZYBCOMM='first'\nZYBCODEPAGE='1208'\nZYBCOMM='second'\n"),
      0);
  // Descending index; the two lines of one variable stay in file order.
  EXPECT_EQ(set("ZYBINCLUDE", "x", INST1), 0);
  // An empty value deletes. Adding and removing another variable rewrites the file twice and
  // leaves only the reordering of the other lines.
  EXPECT_EQ(set("ZYBINCLUDE", "", INST1), 0);
  ASSERT_EQ(set("ZYBSYSTEM", "h", INST1), SQLO_OK);  // global only: goes elsewhere
  EXPECT_EQ(zybReadFile(profileFile(INST1)), "ZYBCOMM='first'\nZYBCOMM='second'\nZYBCODEPAGE='1208'\n");
  EXPECT_EQ(zybReadFile(globalFile()), "ZYBSYSTEM='h'\n");
  EXPECT_EQ(get("ZYBCOMM", INST1), "second");
  // Setting replaces the value a read answers.
  EXPECT_EQ(set("ZYBCOMM", "third", INST1), 0);
  // Of the two lines the last is replaced, because that is the one a read answers. Had the first
  // been changed, "second" would still win.
  EXPECT_EQ(zybReadFile(profileFile(INST1)), "ZYBCOMM='first'\nZYBCOMM='third'\nZYBCODEPAGE='1208'\n");
}

// A rewrite for a change of one variable writes every other value of the
// file so that it reads back as it was.
TEST_F(RegistryTest, RewritesKeepHandEditedValues) {
  // The cases show how a rewrite picks the form of a line: single quotes by default, double quotes
  // when the value holds a single quote, and no quotes when it holds both kinds but has no blank
  // and no leading quote. What follows a closing quote is no part of the value, so the c of the
  // second case is gone after the rewrite.
  struct Case {
    const char* line;     // hand-edited
    const char* value;    // as read, before and after the rewrite
    const char* written;  // the line the rewrite writes
  } cases[] = {
      {"ZYBCOMM=a'b\"c", "a'b\"c", "ZYBCOMM=a'b\"c"},
      {"ZYBCOMM=\"a'b\"c", "a'b", "ZYBCOMM=\"a'b\""},
      {"ZYBCOMM='x\"y z'", "x\"y z", "ZYBCOMM='x\"y z'"},
      {"ZYBCOMM=it's", "it's", "ZYBCOMM=\"it's\""},
  };
  twoInstances();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(zybWriteFile(profileFile(INST1), std::string(c.line) + "\n"), 0);
    // Needed twice: here so the hand-edited line is read, and after the rewrite so that the value
    // comes from the new file and not from memory.
    EnvResetForTests();
    EXPECT_EQ(get("ZYBCOMM", INST1), c.value);
    // Changes a different variable, which makes the library write ZYBCOMM again from the value it
    // holds.
    EXPECT_EQ(set("ZYBCODEPAGE", "1208", INST1), 0);
    EXPECT_EQ(zybReadFile(profileFile(INST1)), std::string(c.written) + "\nZYBCODEPAGE='1208'\n");
    EnvResetForTests();
    EXPECT_EQ(get("ZYBCOMM", INST1), c.value);
  }
}

// A value that no form of the line reads back (both quotes and a blank, or a
// leading quote) is never written: the rewrite is refused, the file stays.
TEST_F(RegistryTest, RewriteOfAnUnwritableValueIsRefused) {
  // The values are put into an open profile by hand, because set would refuse them and no line in
  // a file could produce them. The first fails on its blank; the other two begin with a quote that
  // an unquoted line would read as an opening one.
  twoInstances();
  const std::string before = "ZYBCODEPAGE='850'\n";
  const int comm = sqloEnvNameToIndex("ZYBCOMM");
  const int codepage = sqloEnvNameToIndex("ZYBCODEPAGE");
  for (const char* value : {"a' b\"c", "'a\"b", "\"a'b"}) {
    SCOPED_TRACE(value);
    ASSERT_EQ(zybWriteFile(profileFile(INST1), before), 0);
    SEnvProfile* profile = nullptr;
    ASSERT_EQ(EnvPrfOpen(INST1, -1, &profile), 0);
    ASSERT_EQ(EnvPrfAddToList(comm, value, &profile->values), 0);
    // EnvPrfAddToList receives only the list, not the profile, so the profile's count has to be
    // raised here to match.
    ++profile->count;
    // Both the set and the delete below touch ZYBCODEPAGE alone, yet each writes the whole file
    // and so meets the unwritable ZYBCOMM.
    EXPECT_EQ(EnvPrfSetValue(profile, codepage, "1208", 0, 1), SQLO_RC_BAD_ARGUMENT);
    EXPECT_EQ(EnvPrfDelValue(profile, codepage, 0), SQLO_RC_BAD_ARGUMENT);
    EXPECT_EQ(zybReadFile(profileFile(INST1)), before);
    EnvPrfClose(profile);
  }
}

TEST_F(RegistryTest, ProfileFilesAndModes) {
  twoInstances();
  EXPECT_EQ(set("ZYBCOMM", "tcpip", INST1), 0);
  EXPECT_EQ(modeOf(profileFile(INST1)), 0664u);
  EXPECT_EQ(set("ZYBCOMM", "", INST1), 0);  // delete
  // Deleting the last value leaves an empty file in place. Clearing a node's profile removes the
  // file instead, as ClearingProfiles shows.
  EXPECT_EQ(zybReadFile(profileFile(INST1)), "");
  // Deleting a variable that is not there is reported at this level, whereas the command in the
  // sandbox tests ends with 0 for it.
  EXPECT_EQ(set("ZYBCOMM", "", INST1), SQLO_RC_NOT_SET);
  // Global-only variables land in the global profile whatever is named.
  EXPECT_EQ(set("ZYBINSTDEF", INST2, INST1), 0);
  EXPECT_EQ(zybReadFile(globalFile()), "ZYBINSTDEF='zti2'\n");
  EXPECT_EQ(modeOf(globalFile()), 0664u);
  // No home directory: the write finds no directory.
  ASSERT_EQ(system(("rm -rf '" + sqllib(INST2) + "'").c_str()), 0);
  // A registered instance whose directory is gone gets the same code as one that was never
  // registered.
  EXPECT_EQ(set("ZYBCOMM", "x", INST2), SQLO_RC_NOT_REGISTERED);
  // An instance that is not registered.
  EXPECT_EQ(set("ZYBCOMM", "x", "zti9"), SQLO_RC_NOT_REGISTERED);
}

TEST_F(RegistryTest, FileOperations) {
  // A location is a base directory and the path components below it, kept apart so that each can
  // be checked for links.
  EnvLocation missing{scratch, {"nosuchdir", "file"}};
  // An invalid pointer, so the check below can tell that the call really set the stream to null.
  FILE* stream = reinterpret_cast<FILE*>(1);
  // A missing file is no error when reading: the call succeeds with a null stream, so callers have
  // to test the stream and not just the code.
  EXPECT_EQ(EnvOpenFile(&stream, missing, "r", ENV_FILE_ATTEMPTS), 0);
  EXPECT_EQ(stream, nullptr);
  EnvLocation plain{scratch, {"file"}};
  ASSERT_EQ(zybWriteFile(scratch + "/file", "x\n"), 0);
  // With no attempts allowed the open fails even though the file exists.
  EXPECT_EQ(EnvOpenFile(&stream, plain, "r", 0), SQLO_RC_RETRIES_USED);
  EXPECT_EQ(stream, nullptr);
  // Deleting what is not there counts as done, even when its directory is missing too.
  EXPECT_EQ(EnvDeleteFile(missing, ENV_FILE_ATTEMPTS), 0);
  // A link in the directories or as the file is refused; its target stays.
  ASSERT_EQ(symlink((scratch + "/file").c_str(), (scratch + "/link").c_str()), 0);
  ASSERT_EQ(mkdir((scratch + "/real").c_str(), 0755), 0);
  ASSERT_EQ(symlink((scratch + "/real").c_str(), (scratch + "/dirlink").c_str()), 0);
  EnvLocation viaLink{scratch, {"link"}};
  EnvLocation viaDirLink{scratch, {"dirlink", "file"}};
  EXPECT_EQ(EnvOpenFile(&stream, viaLink, "r", ENV_FILE_ATTEMPTS), SQLO_RC_FILE_OP);
  EXPECT_EQ(EnvOpenFile(&stream, viaDirLink, "r", ENV_FILE_ATTEMPTS), SQLO_RC_FILE_OP);
  bool gone = false;
  // The rewrite must refuse the link as well: a write through it would change the target, and one
  // through the linked directory would create a file in "real". Both are checked below.
  EXPECT_EQ(EnvRewriteFile(viaLink, "y\n", 0644, nullptr, ENV_FILE_ATTEMPTS, &gone),
            SQLO_RC_FILE_OP);
  EXPECT_EQ(EnvRewriteFile(viaDirLink, "y\n", 0644, nullptr, ENV_FILE_ATTEMPTS, &gone),
            SQLO_RC_FILE_OP);
  EXPECT_EQ(zybReadFile(scratch + "/file"), "x\n");
  EXPECT_NE(access((scratch + "/real/file").c_str(), F_OK), 0);
  // A pipe is no profile: refused at once, no hang.
  ASSERT_EQ(mkfifo((scratch + "/pipe").c_str(), 0644), 0);
  EnvLocation pipe{scratch, {"pipe"}};
  // Opening a pipe for reading normally waits for a writer, so a plain blocking open would never
  // return here.
  EXPECT_EQ(EnvOpenFile(&stream, pipe, "r", ENV_FILE_ATTEMPTS), SQLO_RC_FILE_OP);
  // Renaming a missing file.
  EnvLocation other{scratch, {"other"}};
  EXPECT_EQ(EnvMoveFile(other, plain, ENV_FILE_ATTEMPTS), SQLO_RC_NODE_FILE_MISSING);
}

// ---------------------------------------------------------------- caches

TEST_F(RegistryTest, CurrentInstanceComesFromTheEnvironmentOrTheGlobalProfile) {
  twoInstances();
  // With neither ZYBINSTANCE nor ZYBINSTDEF set there is no current instance, and callers get
  // null.
  EXPECT_EQ(EnvCurrentInstance(), nullptr);
  ASSERT_EQ(zybWriteFile(globalFile(), "ZYBINSTDEF='zti2'\n"), 0);
  EnvResetForTests();
  ASSERT_NE(EnvCurrentInstance(), nullptr);
  EXPECT_STREQ(EnvCurrentInstance(), INST2);
  // ZYBINSTDEF still names zti2 in the global profile, so this shows that the environment takes
  // precedence.
  setenv("ZYBINSTANCE", INST1, 1);
  EnvResetForTests();
  EXPECT_STREQ(EnvCurrentInstance(), INST1);
  // The current instance's profile answers a read without an instance.
  ASSERT_EQ(zybWriteFile(profileFile(INST1), "ZYBCOMM='one'\n"), 0);
  EXPECT_EQ(get("ZYBCOMM", nullptr), "one");
}

TEST_F(RegistryTest, CachedLookupsAndTheirResets) {
  twoInstances();
  setenv("ZYBINSTANCE", INST1, 1);
  // ZYBCOMM and ZYBSYSTEM stand in both this file and the global one with different values, so
  // each answer tells which profile was consulted first.
  ASSERT_EQ(
      zybWriteFile(profileFile(INST1), "ZYBCOMM='inst'\nZYBCODEPAGE='NULL'\nZYBSYSTEM='inst'\n"),
      0);
  ASSERT_EQ(zybWriteFile(globalFile(), "ZYBSYSTEM='global'\nZYBCOMM='global'\n"), 0);
  ASSERT_EQ(system(("mkdir -p '" + sqllib(INST1) + "/nodes'").c_str()), 0);
  ASSERT_EQ(zybWriteFile(sqllib(INST1) + "/nodes/3.env", "ZYBCOMM='node3'\n"), 0);
  EnvResetForTests();

  const char* value = nullptr;
  EXPECT_EQ(sqloGetEnvInternal(sqloEnvNameToIndex("ZYBCOMM"), &value), 0);
  EXPECT_STREQ(value, "inst");
  // The cached lookup treats the text NULL as not set and gives a null pointer, while action 3
  // answers the same line with success and an empty string.
  EXPECT_EQ(sqloGetEnvInternal(sqloEnvNameToIndex("ZYBCODEPAGE"), &value), SQLO_RC_NOT_SET);
  EXPECT_EQ(value, nullptr);
  EXPECT_EQ(sqloGetEnvInternal(sqloEnvNameToIndex("ZYBSYSTEM"), &value), 0);
  EXPECT_STREQ(value, "global");  // global only: the global profile first
  // Not a registry variable and not in the environment: not set, whatever
  // the profiles hold.
  const int user = sqloEnvNameToIndex("USER");
  ZybScopedEnv noUser("USER", nullptr);
  ASSERT_EQ(zybWriteFile(profileFile(INST1), "USER='x'\nZYBCOMM='inst'\n"), 0);
  sqloCleanupEnvironment(-1);
  EXPECT_EQ(sqloGetEnvInternal(user, &value), SQLO_RC_NOT_SET);

  // A negative entry stays until the cache is reset.
  const int include = sqloEnvNameToIndex("ZYBINCLUDE");
  EXPECT_EQ(sqloGetEnvInternal(include, &value), SQLO_RC_NOT_SET);
  ASSERT_EQ(zybWriteFile(profileFile(INST1), "ZYBINCLUDE='late'\nZYBCOMM='inst'\n"), 0);
  EXPECT_EQ(sqloGetEnvInternal(include, &value), SQLO_RC_NOT_SET);
  char buffer[256];
  // Uncached skips the remembered answer for the variable but not the profile already held in
  // memory, so "late" appears only after the cleanup below.
  EXPECT_EQ(sqloGetEnvUnCached(include, sizeof buffer, buffer), SQLO_RC_NOT_SET);
  sqloCleanupEnvironment(-1);
  EXPECT_EQ(sqloGetEnvUnCached(include, sizeof buffer, buffer), 0);
  EXPECT_STREQ(buffer, "late");

  // Setting ZYBNODE resets the cache: the node's profile answers next.
  EXPECT_EQ(sqloGetEnvInternal(sqloEnvNameToIndex("ZYBCOMM"), &value), 0);
  EXPECT_STREQ(value, "inst");
  // No cleanup call is needed here, unlike after the file changes in this test.
  EXPECT_EQ(sqloPutEnv(ENV_IDX_ZYBNODE, "3"), 0);
  EXPECT_EQ(sqloGetEnvInternal(sqloEnvNameToIndex("ZYBCOMM"), &value), 0);
  EXPECT_STREQ(value, "node3");
  EXPECT_EQ(EnvCurrentNode(), 3);
  // With a node current a global-only variable reads global, then the
  // instance profile, then global again.
  ASSERT_EQ(zybWriteFile(globalFile(), "ZYBCOMM='global'\n"), 0);
  ASSERT_EQ(zybWriteFile(profileFile(INST1), "ZYBSYSTEM='inst'\n"), 0);
  sqloCleanupEnvironment(-1);
  // The global file was just rewritten without ZYBSYSTEM, so the global reads find nothing and the
  // instance's line answers.
  EXPECT_EQ(sqloGetEnvInternal(sqloEnvNameToIndex("ZYBSYSTEM"), &value), 0);
  EXPECT_STREQ(value, "inst");

  // An environment value wins and is upper-cased for an upper-case variable.
  setenv("ZYBMEMDBG", "low", 1);
  // ZYBMEMDBG now comes from the environment; the reset keeps an earlier answer from hiding it.
  sqloCleanupEnvironment(0);
  EXPECT_EQ(sqloGetEnvInternal(sqloEnvNameToIndex("ZYBMEMDBG"), &value), 0);
  EXPECT_STREQ(value, "LOW");
}

TEST_F(RegistryTest, PutEnvAndEnvironmentLists) {
  const int comm = sqloEnvNameToIndex("ZYBCOMM");
  sqloInitEnvironment();
  EXPECT_EQ(sqloPutEnv(comm, "tcpip"), 0);
  const char* value = nullptr;
  EXPECT_EQ(sqloGetEnvInternal(comm, &value), 0);
  EXPECT_STREQ(value, "tcpip");
  const char* first = value;
  EXPECT_EQ(sqloPutEnv(comm, "tcpip"), 0);  // the same value: nothing happens
  EXPECT_EQ(sqloGetEnvInternal(comm, &value), 0);
  // Compares the pointers, not the texts: the stored value was left alone, so a caller holding the
  // first pointer still has a valid one.
  EXPECT_EQ(value, first);
  EXPECT_EQ(sqloPutEnv(comm, nullptr), SQLO_RC_BAD_ARGUMENT);

  EXPECT_EQ(sqloProcessEnvString("ZYBCOMM=netb,ZYBCODEPAGE=1208"), 0);
  EXPECT_STREQ(getenv("ZYBCOMM"), "netb");
  EXPECT_STREQ(getenv("ZYBCODEPAGE"), "1208");
  // An entry without an equals sign is skipped, and so is an unknown name in the next list.
  // Neither stops the other entries or turns the result into a failure.
  EXPECT_EQ(sqloProcessEnvString("ZYBCOMM=ipx,no equals here"), 0);
  EXPECT_STREQ(getenv("ZYBCOMM"), "ipx");
  EXPECT_EQ(sqloProcessEnvString("NOSUCH=1,ZYBCODEPAGE=850"), 0);
  EXPECT_STREQ(getenv("ZYBCODEPAGE"), "850");

  EXPECT_EQ(sqloPutSysEnv("HOME_ZYBT", "a"), 0);
  // Unlike sqloPutEnv, this call does not overwrite: the first value stays and the second attempt
  // is reported.
  EXPECT_EQ(sqloPutSysEnv("HOME_ZYBT", "b"), SQLO_RC_ALREADY_SET);
  EXPECT_STREQ(getenv("HOME_ZYBT"), "a");
}

TEST_F(RegistryTest, ExplicitLookup) {
  twoInstances();
  ASSERT_EQ(zybWriteFile(profileFile(INST1), "ZYBCOMM='inst'\nZYBINSTDEF='zti2'\n"), 0);
  ASSERT_EQ(zybWriteFile(globalFile(), "ZYBCODEPAGE='NULL'\nZYBCOMM='global'\n"), 0);
  EnvResetForTests();  // the global profile was read while registering
  char buffer[256];
  // The last argument is a set of bits that choose the places to look: 0x4 the instance's profile,
  // 0x8 the global one, and 0x1 the environment, which is used at the end of this test.
  EXPECT_EQ(sqloLookupVariableEx("ZYBCOMM", buffer, sizeof buffer, INST1, -1, 0x4), 0);
  EXPECT_STREQ(buffer, "inst");
  EXPECT_EQ(sqloLookupVariableEx("ZYBCOMM", buffer, sizeof buffer, INST1, -1, 0x8), 0);
  EXPECT_STREQ(buffer, "global");
  // The instance's profile lacks the variable and the global one holds NULL, so the lookup fails.
  // The buffer is emptied, and the "global" left from the call before cannot be taken for an
  // answer.
  EXPECT_EQ(sqloLookupVariableEx("ZYBCODEPAGE", buffer, sizeof buffer, INST1, -1, 0xc),
            SQLO_RC_NOT_SET);
  EXPECT_STREQ(buffer, "");
  // ZYBINSTANCE falls back on ZYBINSTDEF of the profile consulted last.
  EXPECT_EQ(sqloLookupVariableEx("ZYBINSTANCE", buffer, sizeof buffer, INST1, -1, 0x4), 0);
  EXPECT_STREQ(buffer, "zti2");
  EXPECT_EQ(sqloLookupVariableEx("NOSUCHVAR", buffer, sizeof buffer, INST1, -1, 0xf),
            SQLO_RC_NOT_SET);
  // An unregistered instance is answered as not set here, not with the not-registered code that a
  // set returns.
  EXPECT_EQ(sqloLookupVariableEx("ZYBCOMM", buffer, sizeof buffer, "zti9", -1, 0x4),
            SQLO_RC_NOT_SET);
  setenv("ZYBCOMM", "env", 1);
  // 0x5 asks for the environment and the instance's profile together; both hold ZYBCOMM and the
  // environment wins.
  EXPECT_EQ(sqloLookupVariableEx("ZYBCOMM", buffer, sizeof buffer, INST1, -1, 0x5), 0);
  EXPECT_STREQ(buffer, "env");
}

// ---------------------------------------------------------------- instance list

TEST_F(RegistryTest, InstanceListParsingAndEnumeration) {
  createRegistry();
  ASSERT_EQ(zybWriteFile(listFile(), "# a comment\n   zti1 further words\n\nzti2\n"), 0);
  // Names come out in the reverse of their file order. Comment lines, empty lines, leading blanks
  // and further words on a line are ignored.
  EXPECT_EQ(enumerateInstances(), (std::vector<std::string>{"zti2", "zti1"}));
  char name[12];
  EXPECT_EQ(sqloPRegProfilePE(SQLO_PROF_NEXT_INSTANCE, name, -1), SQLO_RC_NO_MORE);
  EXPECT_EQ(reg(SQLO_PROF_COUNT, nullptr), 2);
  // The number is a position counted from 0 in enumeration order, not file order: 0 is zti2, 1 is
  // zti1, and 2 is past the end.
  EXPECT_EQ(sqloPRegProfilePE(SQLO_PROF_INSTANCE_AT, name, 1), 0);
  EXPECT_STREQ(name, "zti1");
  EXPECT_EQ(sqloPRegProfilePE(SQLO_PROF_INSTANCE_AT, name, 2), SQLO_RC_NO_MORE);
  EXPECT_EQ(reg(9, INST1), SQLO_RC_BAD_ARGUMENT);
  EXPECT_EQ(reg(SQLO_PROF_NOTHING, nullptr), 0);
  // A name longer than 11 characters is taken as its first 11.
  ASSERT_EQ(zybWriteFile(listFile(), "abcdefghijklmn\n"), 0);
  // No reset stands before this, so starting an enumeration has to notice that the file was
  // changed.
  EXPECT_EQ(enumerateInstances(), (std::vector<std::string>{"abcdefghijk"}));
  // Another process adds a name after the list was read.
  EXPECT_EQ(reg(SQLO_PROF_IS_REGISTERED, "late1"), SQLO_RC_NOT_REGISTERED);
  ASSERT_EQ(zybWriteFile(listFile(), "abcdefghijklmn\nlate1\n"), 0);
  EXPECT_EQ(reg(SQLO_PROF_IS_REGISTERED, "late1"), 0);
}

TEST_F(RegistryTest, RegisterAndUnregisterKeepTheFileOrder) {
  createRegistry();
  // The missing line feed matters: an append that did not supply it would join the names into
  // "ztdzte".
  ASSERT_EQ(zybWriteFile(listFile(), "zta\nztb\nztc\nztd"), 0);  // hand-edited: no last line feed
  EXPECT_EQ(reg(SQLO_PROF_ADD_INSTANCE, "zte"), 0);
  EXPECT_EQ(zybReadFile(listFile()), "zta\nztb\nztc\nztd\nzte\n");
  EXPECT_EQ(reg(SQLO_PROF_ADD_INSTANCE, "ztc"), 0);  // listed: nothing written
  EXPECT_EQ(zybReadFile(listFile()), "zta\nztb\nztc\nztd\nzte\n");
  EXPECT_EQ(reg(SQLO_PROF_DEL_INSTANCE, "ztb"), 0);
  EXPECT_EQ(zybReadFile(listFile()), "zta\nztc\nztd\nzte\n");
  EXPECT_EQ(reg(SQLO_PROF_DEL_INSTANCE, "ztd"), 0);
  EXPECT_EQ(zybReadFile(listFile()), "zta\nztc\nzte\n");
  EXPECT_EQ(reg(SQLO_PROF_DEL_INSTANCE, "ztd"), SQLO_RC_NOT_REGISTERED);
  EXPECT_EQ(modeOf(listFile()), 0644u);
  // Names that cannot stand in a path or a line.
  EXPECT_EQ(reg(SQLO_PROF_ADD_INSTANCE, GLOBAL), SQLO_RC_FILE_OP);
  EXPECT_EQ(reg(SQLO_PROF_ADD_INSTANCE, "../etc"), SQLO_RC_BAD_ARGUMENT);
  EXPECT_EQ(reg(SQLO_PROF_ADD_INSTANCE, "a b"), SQLO_RC_BAD_ARGUMENT);
  EXPECT_EQ(reg(SQLO_PROF_ADD_INSTANCE, ""), SQLO_RC_BAD_ARGUMENT);
}

TEST_F(RegistryTest, RegistrationKeepsTheGlobalRegistryRecord) {
  createRegistry();
  makeHome(INST1);
  EXPECT_EQ(reg(SQLO_PROF_ADD_INSTANCE, INST1), 0);
  std::vector<std::string> records = zybReadLines(scratch + "/genreg");
  ASSERT_EQ(records.size(), 1u);
  // No account: no instance directory in the record (mask 0xe7).
  EXPECT_EQ(records[0].substr(0, records[0].find('\t', 0)), "e7");
  EXPECT_NE(records[0].find("\tZYB\t"), std::string::npos);
  EXPECT_NE(records[0].find("\t8000100000000\tzti1\t"), std::string::npos);
  ASSERT_EQ(zybWriteFile(profileFile(INST1), "ZYBCOMM='x'\n"), 0);
  ASSERT_EQ(system(("mkdir -p '" + sqllib(INST1) + "/nodes' && echo 1 > '" + sqllib(INST1) +
                    "/nodes.reg'")
                       .c_str()),
            0);
  // Unregistering takes the instance's profile, node list and node directory along with its
  // record, as the checks below confirm.
  EXPECT_EQ(reg(SQLO_PROF_DEL_INSTANCE, INST1), 0);
  EXPECT_TRUE(zybReadLines(scratch + "/genreg").empty());
  EXPECT_NE(access(profileFile(INST1).c_str(), F_OK), 0);
  EXPECT_NE(access((sqllib(INST1) + "/nodes.reg").c_str(), F_OK), 0);
  EXPECT_NE(access((sqllib(INST1) + "/nodes").c_str(), F_OK), 0);
  EXPECT_EQ(zybReadFile(scratch + "/diag.log"), "");
}

TEST_F(RegistryTest, GlobalRegistryFailuresAreOnlyLogged) {
  createRegistry();
  // Each entry names an operation to fail, with an optional code. Delete has none here and is
  // logged with 0x90050004.
  ZybScopedEnv fail("ZYB_GENREGBIN_FAIL", "Add=0x90050009,Delete");
  // The instance list is what counts: a failure in the global registry writes one log line and the
  // call still succeeds.
  EXPECT_EQ(reg(SQLO_PROF_ADD_INSTANCE, INST1), 0);
  EXPECT_EQ(reg(SQLO_PROF_DEL_INSTANCE, INST1), 0);
  std::vector<std::string> lines = zybReadLines(scratch + "/diag.log");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("flags=0 function=0x082a0083 probe=0x082a001b rc=0x90050009 "
                          "logged=0x90050009 probeNumber=30 kind=2 reserved=0"),
            std::string::npos);
  EXPECT_NE(lines[1].find("probe=0x082a001b rc=0x90050004 logged=0x90050004 probeNumber=10"),
            std::string::npos);
  EXPECT_EQ(zybReadFile(listFile()), "");
}

TEST_F(RegistryTest, AnUnknownInstallPathIsLoggedAndLeftEmpty) {
  createRegistry();
  const std::string tooLong(5000, 'p');
  ZybScopedEnv path("ZYB_INSTALL_PATH", ("/" + tooLong).c_str());
  EXPECT_EQ(reg(SQLO_PROF_ADD_INSTANCE, INST1), 0);
  std::vector<std::string> lines = zybReadLines(scratch + "/diag.log");
  ASSERT_EQ(lines.size(), 1u);
  // A path longer than the query's buffer is the platform's 0x800f003b.
  EXPECT_NE(lines[0].find("probe=0x082a0088 rc=0x90000020 logged=0x90000020 probeNumber=20"),
            std::string::npos);
  std::vector<std::string> records = zybReadLines(scratch + "/genreg");
  ASSERT_EQ(records.size(), 1u);
  // The install path is the last field of the tab-separated record, so an empty one leaves a tab
  // at the end of the line.
  EXPECT_EQ(records[0].back(), '\t');  // the install path stays empty
}

// Checks fixed byte offsets, because the record's layout is the contract here and a moved or
// resized member must fail the test.
TEST_F(RegistryTest, InstanceRecordLayout) {
  GenRegInstanceRec record;
  EnvRegBuildInstanceRec("zti1", true, &record);
  // Points into the record itself, so the checks after the second build see the new content
  // without another cast.
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&record);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[4], 0xe7);
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 20), "ZYB");
  uint64_t version;
  // Copied because offset 84 is no multiple of 8, so reading the number through a pointer could be
  // misaligned. Printed in hexadecimal without leading zeros it is the 8000100000000 of the text
  // record.
  memcpy(&version, bytes + 84, 8);
  EXPECT_EQ(version, 0x0008000100000000ull);
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 92), "zti1");
  // The field after the name is empty, since zti1 has no account; the mask 0xe7 leaves its bit out
  // accordingly.
  EXPECT_EQ(bytes[156], 0);
  EXPECT_EQ(bytes[1244], 1);
  EXPECT_GT(strlen(reinterpret_cast<const char*>(bytes + 1252)), 0u);
  // The same record is reused, so the build must also clear what the fuller one left: the product
  // at 20 and the number at 1244 go back to zero.
  EnvRegBuildInstanceRec("zti1", false, &record);
  EXPECT_EQ(bytes[4], 0x04);
  EXPECT_EQ(bytes[20], 0);
  EXPECT_EQ(bytes[1244], 0);
}

TEST_F(RegistryTest, DeletingTheDefaultInstanceDropsZybInstDef) {
  twoInstances();
  ASSERT_EQ(zybWriteFile(globalFile(), "ZYBINSTDEF='zti1'\nZYBSYSTEM='h'\n"), 0);
  // The global profile was already read while registering, so without this the delete would not
  // see the ZYBINSTDEF written above.
  EnvResetForTests();
  EXPECT_EQ(reg(SQLO_PROF_DEL_INSTANCE, INST1), 0);
  EXPECT_EQ(zybReadFile(globalFile()), "ZYBSYSTEM='h'\n");
}

TEST_F(RegistryTest, CreatingTheRegistryKeepsWhatExists) {
  // The mode 0700 differs from the 0755 given to directories the registry makes, so a change to an
  // existing directory would show.
  ASSERT_EQ(system(("mkdir -p '" + regDir() + "' && chmod 0700 '" + scratch + "/var'").c_str()), 0);
  ASSERT_EQ(zybWriteFile(globalFile(), "ZYBSYSTEM='kept'\n"), 0);
  createRegistry();
  EXPECT_EQ(zybReadFile(listFile()), "");
  EXPECT_EQ(zybReadFile(globalFile()), "ZYBSYSTEM='kept'\n");
  EXPECT_EQ(modeOf(scratch + "/var"), 0700u);  // not made here: left as it was
  EXPECT_EQ(modeOf(listFile()), 0644u);
  EXPECT_EQ(modeOf(globalFile()), 0664u);
  // Without a registry: reads answer that it is missing; registering makes it.
  EnvResetForTests();
  ASSERT_EQ(system(("rm -rf '" + scratch + "/var'").c_str()), 0);
  EXPECT_EQ(get("ZYBCOMM", INST1), code(SQLO_RC_NO_REGISTRY));
  EXPECT_EQ(reg(SQLO_PROF_COUNT, nullptr), SQLO_RC_NO_REGISTRY);
  // Registering creates a missing registry on the way, whereas the reads just above report it
  // missing and create nothing.
  EXPECT_EQ(reg(SQLO_PROF_ADD_INSTANCE, INST1), 0);
  EXPECT_EQ(modeOf(scratch + "/var"), 0755u);
  EXPECT_EQ(modeOf(regDir()), 0755u);
  EXPECT_EQ(zybReadFile(listFile()), "zti1\n");
  // Deleting the registry removes its files.
  EXPECT_EQ(reg(SQLO_PROF_DELETE_REGISTRY, nullptr), 0);
  EXPECT_NE(access(listFile().c_str(), F_OK), 0);
  EXPECT_NE(access(globalFile().c_str(), F_OK), 0);
}

TEST_F(RegistryTest, ClearingProfiles) {
  twoInstances();
  ASSERT_EQ(zybWriteFile(profileFile(INST1), "ZYBCOMM='x'\nZYBCODEPAGE='1'\n"), 0);
  EXPECT_EQ(reg(SQLO_PROF_CLEAR, INST1), 0);
  // An instance's profile is emptied but stays as a file, in contrast to the node's profile below,
  // which is removed.
  EXPECT_EQ(zybReadFile(profileFile(INST1)), "");
  // A node's profile: the node stays registered, its profile file goes.
  EXPECT_EQ(reg(SQLO_PROF_ADD_NODE, INST1, 2), 0);
  EXPECT_EQ(set("ZYBCOMM", "n2", INST1, 2), 0);
  EXPECT_EQ(zybReadFile(sqllib(INST1) + "/nodes/2.env"), "ZYBCOMM='n2'\n");
  EXPECT_EQ(reg(SQLO_PROF_CLEAR, INST1, 2), 0);
  EXPECT_NE(access((sqllib(INST1) + "/nodes/2.env").c_str(), F_OK), 0);
  EXPECT_EQ(zybReadFile(sqllib(INST1) + "/nodes.reg"), "1\n2::::\n");
  EXPECT_EQ(get("ZYBCOMM", INST1, 2), code(SQLO_RC_NOT_SET));
}

// ---------------------------------------------------------------- value service

TEST_F(RegistryTest, ReadsWriteNothing) {
  twoInstances();
  // Node 4 is not registered yet. The read answers not set, and must not create the node list or
  // directory as the set below does.
  EXPECT_EQ(get("ZYBCOMM", INST1, 4), code(SQLO_RC_NOT_SET));
  EXPECT_NE(access((sqllib(INST1) + "/nodes.reg").c_str(), F_OK), 0);
  EXPECT_NE(access((sqllib(INST1) + "/nodes").c_str(), F_OK), 0);
  // A set registers the node.
  EXPECT_EQ(set("ZYBCOMM", "n4", INST1, 4), 0);
  EXPECT_EQ(zybReadFile(sqllib(INST1) + "/nodes.reg"), "1\n4::::\n");
  EXPECT_EQ(modeOf(sqllib(INST1) + "/nodes.reg"), 0664u);
  EXPECT_EQ(modeOf(sqllib(INST1) + "/nodes"), 0775u);
  EXPECT_EQ(get("ZYBCOMM", INST1, 4), "n4");
}

TEST_F(RegistryTest, ValueEnumeration) {
  twoInstances();
  ASSERT_EQ(
      zybWriteFile(profileFile(INST1),
                   "ZYBNODECFG='hidden'\nZYBCOMM='tcpip'\nZYBMEMDBG='low'\nZYB_CFG_DEFER='h'\n"),
      0);
  std::vector<std::string> seen;
  // The index goes both ways: the call stores the table index of the variable it answers, and the
  // next call gets it back.
  SQLO_ENV_INDEX index = -1;
  char name[32];
  char value[256];
  for (int rc = sqloPRegValuePE(SQLO_PREG_FIRST_VALUE, &index, name, value, INST1, -1); rc == 0;
       rc = sqloPRegValuePE(SQLO_PREG_NEXT_VALUE, &index, name, value, INST1, -1))
    seen.push_back(std::string(name) + "=" + value + "@" + std::to_string(index));
  // Descending index, the hidden ones left out, upper-case values upper-cased.
  EXPECT_EQ(seen, (std::vector<std::string>{"ZYBMEMDBG=LOW@63", "ZYBCOMM=tcpip@43"}));
  index = 0;
  // For this action the index goes in as a position and comes back as a table index. Positions
  // count the hidden variables too: here 0 and 3 are hidden, 1 is ZYBMEMDBG and 2 is ZYBCOMM, so 0
  // exists but answers not set, and 4 is past the end.
  EXPECT_EQ(sqloPRegValuePE(SQLO_PREG_VALUE_AT, &index, name, value, INST1, -1), SQLO_RC_NOT_SET);
  index = 2;
  EXPECT_EQ(sqloPRegValuePE(SQLO_PREG_VALUE_AT, &index, name, value, INST1, -1), 0);
  EXPECT_EQ(index, 43);
  EXPECT_STREQ(name, "ZYBCOMM");
  index = 4;
  EXPECT_EQ(sqloPRegValuePE(SQLO_PREG_VALUE_AT, &index, name, value, INST1, -1), SQLO_RC_NO_MORE);
  EXPECT_EQ(sqloPRegValuePE(SQLO_PREG_VALUE_AT, nullptr, name, value, INST1, -1),
            SQLO_RC_BAD_ARGUMENT);
  // Only hidden values: the enumeration ends at once.
  ASSERT_EQ(zybWriteFile(profileFile(INST2), "ZYBNODECFG='a'\nZJORVSERVER='b'\n"), 0);
  // Both values are hidden, so the enumeration skips them and reports its end instead of not set.
  EXPECT_EQ(sqloPRegValuePE(SQLO_PREG_FIRST_VALUE, &index, name, value, INST2, -1),
            SQLO_RC_NO_MORE);
}

TEST_F(RegistryTest, NameEnumerationAndCurrentNode) {
  createRegistry();
  auto count = [](int first) {
    int n = 0;
    SQLO_ENV_INDEX index;
    char name[32];
    for (int rc = sqloPRegValuePE(first, &index, name, nullptr, nullptr, -1); rc == 0;
         rc = sqloPRegValuePE(SQLO_PREG_NEXT_NAME, &index, name, nullptr, nullptr, -1))
      ++n;
    return n;
  };
  int hidden = 0;
  // The expected difference is taken from the table's own flags, so a newly hidden name needs no
  // change here. The total of 335 registry variables is fixed and has to follow the table.
  for (int i = 0; i < ENV_VAR_COUNT; ++i)
    if (envHasFlag(i, ENV_FLAG_REGISTRY) && envHasFlag(i, ENV_FLAG_HIDDEN_NAME)) ++hidden;
  // Must run before the FIRST_NAME_ALL call below, which switches later enumerations to the hidden
  // names as well.
  EXPECT_EQ(count(SQLO_PREG_FIRST_NAME), 335 - hidden);
  EXPECT_EQ(count(SQLO_PREG_FIRST_NAME_ALL), 335);
  EXPECT_EQ(count(SQLO_PREG_FIRST_NAME), 335);  // the all flag stays
  // A null index is accepted: the call succeeds and has nowhere to store the node.
  EXPECT_EQ(sqloPRegValuePE(SQLO_PREG_CURRENT_NODE, nullptr, nullptr, nullptr, nullptr, -2), 0);
  setenv("ZYBNODE", "7", 1);
  EnvResetForTests();
  SQLO_ENV_INDEX node = 0;
  EXPECT_EQ(sqloPRegValuePE(SQLO_PREG_CURRENT_NODE, &node, nullptr, nullptr, nullptr, -2), 0);
  EXPECT_EQ(node, 7);
  EXPECT_EQ(sqloPRegValuePE(77, &node, nullptr, nullptr, nullptr, -1), SQLO_RC_BAD_ARGUMENT);
}

TEST_F(RegistryTest, BatchedChangesWaitForTheirWrite) {
  twoInstances();
  std::string name = "ZYBCOMM";
  std::string value = "batched";
  EXPECT_EQ(sqloPRegValuePE(SQLO_PREG_SET_BATCHED, nullptr, &name[0], &value[0], INST1, -1), 0);
  // The batched set changes the profile in memory alone; no file exists until the batch is
  // written.
  EXPECT_NE(access(profileFile(INST1).c_str(), F_OK), 0);
  EXPECT_EQ(sqloPRegValuePE(SQLO_PREG_WRITE_BATCH, nullptr, nullptr, nullptr, INST1, -1), 0);
  EXPECT_EQ(zybReadFile(profileFile(INST1)), "ZYBCOMM='batched'\n");
}

TEST_F(RegistryTest, RefreshShowsAnotherProcessesWrite) {
  twoInstances();
  EXPECT_EQ(set("ZYBCOMM", "mine", INST1), 0);
  ASSERT_EQ(zybWriteFile(profileFile(INST1), "ZYBCOMM='theirs'\n"), 0);
  EXPECT_EQ(get("ZYBCOMM", INST1), "mine");  // cached
  // Drops the cached copy of this one profile, a narrower step than the full reset used elsewhere.
  EnvRefreshCachedProfiles(INST1, -1);
  EXPECT_EQ(get("ZYBCOMM", INST1), "theirs");
}

TEST_F(RegistryTest, TheAdministrationServerSeesOtherProcessesWrites) {
  twoInstances();
  ASSERT_EQ(zybWriteFile(profileFile(INST2), "ZYBCOMM='before'\n"), 0);
  EXPECT_EQ(get("ZYBCOMM", INST2), "before");
  ASSERT_EQ(zybWriteFile(profileFile(INST2), "ZYBCOMM='after'\n"), 0);
  EXPECT_EQ(get("ZYBCOMM", INST2), "before");  // an ordinary process reads its cached copy
  // In the administration server's instance other profiles are read afresh,
  // its own profile is not.
  setenv("ZYBADMINSERVER", INST1, 1);
  // Both variables name zti1, and this is what makes the process count as the administration
  // server once sqloInitEnvironment has run.
  setenv("ZYBINSTANCE", INST1, 1);
  EnvResetForTests();
  ASSERT_EQ(sqloInitEnvironment(), 0);
  ASSERT_EQ(EnvInAdminServer(), 1);
  // Written before the first read of this profile since the reset, so "own" is what gets cached
  // and still answers after the file changes to "own2".
  ASSERT_EQ(zybWriteFile(profileFile(INST1), "ZYBCOMM='own'\n"), 0);
  EXPECT_EQ(get("ZYBCOMM", INST2), "after");
  EXPECT_EQ(get("ZYBCOMM", INST1), "own");
  ASSERT_EQ(zybWriteFile(profileFile(INST2), "ZYBCOMM='later'\n"), 0);
  ASSERT_EQ(zybWriteFile(profileFile(INST1), "ZYBCOMM='own2'\n"), 0);
  EXPECT_EQ(get("ZYBCOMM", INST2), "later");
  EXPECT_EQ(get("ZYBCOMM", INST1), "own");
}

// ---------------------------------------------------------------- node registry

TEST_F(RegistryTest, NodeRecords) {
  makeHome(INST1);
  const std::string list = sqllib(INST1) + "/nodes.reg";
  char f[5][256];
  // The caller owns the five buffers; a query or scan copies the record's fields into them.
  sqlo_ireg out{f[0], f[1], f[2], f[3], f[4]};
  auto node = [](const char* name) {
    return sqlo_ireg{const_cast<char*>(name), nullptr, nullptr, nullptr, nullptr};
  };

  sqlo_ireg three = node("3");
  // Adding to the default list needs an existing file, which sqloIRegCreateNodeKey makes. Under a
  // key of its own an add starts an empty list, as the end of NodeScansAndKeys shows.
  EXPECT_EQ(sqloIRegAddNode(INST1, &three, nullptr), SQLO_RC_NO_NODE_LIST);
  EXPECT_EQ(sqloIRegQryNode(INST1, "3", &out, nullptr), SQLO_RC_NODE_FILE_MISSING);
  EXPECT_EQ(sqloIRegCreateNodeKey(INST1), 0);
  // The first line holds the number of records and has to follow every add and delete.
  EXPECT_EQ(zybReadFile(list), "0\n");
  EXPECT_EQ(sqloIRegAddNode(INST1, &three, nullptr), 0);
  EXPECT_EQ(zybReadFile(list), "1\n3::::\n");
  sqlo_ireg five = node("5");
  EXPECT_EQ(sqloIRegAddNode(INST1, &five, nullptr), 0);
  // New records go to the front, right after the count.
  EXPECT_EQ(zybReadFile(list), "2\n5::::\n3::::\n");
  EXPECT_EQ(sqloIRegAddNode(INST1, &three, nullptr), SQLO_RC_NODE_EXISTS);
  // Node 1 is not node 10.
  ASSERT_EQ(zybWriteFile(list, "# header\n1\n10:h\n"), 0);
  sqlo_ireg one = node("1");
  EXPECT_EQ(sqloIRegAddNode(INST1, &one, nullptr), 0);
  EXPECT_EQ(sqloIRegAddNode(INST1, &one, nullptr), SQLO_RC_NODE_EXISTS);
  sqlo_ireg unnamed = node(nullptr);
  EXPECT_EQ(sqloIRegAddNode(INST1, &unnamed, nullptr), 0);
  // The rewrite drops the comment line, writes the new count, gives a node without a name a
  // question mark, and leaves the existing "10:h" as it was instead of filling up its colons.
  EXPECT_EQ(zybReadFile(list), "3\n?::::\n1::::\n10:h\n");
  sqlo_ireg injected = node("7\n8");
  EXPECT_EQ(sqloIRegAddNode(INST1, &injected, nullptr), SQLO_RC_BAD_ARGUMENT);

  // Querying parses the fields.
  ASSERT_EQ(zybWriteFile(list, "2\n3:hostA:0:net:x\n4:hostA:0:net\n"), 0);
  EXPECT_EQ(sqloIRegQryNode(INST1, "3", &out, nullptr), 0);
  EXPECT_EQ(std::vector<std::string>(f, f + 5),
            (std::vector<std::string>{"3", "hostA", "0", "net", "x"}));
  // The fourth field counts only when a colon ends it. Node 4's line stops after "net", so that
  // field reads empty, while the fifth field of node 3 runs to the end of its line.
  EXPECT_EQ(sqloIRegQryNode(INST1, "4", &out, nullptr), 0);
  EXPECT_EQ(std::vector<std::string>(f, f + 5),
            (std::vector<std::string>{"4", "hostA", "0", "", ""}));
  EXPECT_EQ(sqloIRegQryNode(INST1, "9", &out, nullptr), SQLO_RC_NO_NODE);
  // Changing one field keeps the others and moves the record to the front.
  char host[] = "hostB";
  // Null members mean "leave this field as it is"; the name selects the record.
  sqlo_ireg change{const_cast<char*>("3"), host, nullptr, nullptr, nullptr};
  EXPECT_EQ(sqloIRegChgNode(INST1, &change, nullptr), 0);
  EXPECT_EQ(zybReadFile(list), "2\n3:hostB:0:net:x\n4:hostA:0:net\n");
  sqlo_ireg changeMissing = node("9");
  EXPECT_EQ(sqloIRegChgNode(INST1, &changeMissing, nullptr), SQLO_RC_NO_NODE);

  // Deleting a node removes its record and its profile.
  ASSERT_EQ(system(("mkdir -p '" + sqllib(INST1) + "/nodes' && echo x > '" + sqllib(INST1) +
                    "/nodes/3.env'")
                       .c_str()),
            0);
  EXPECT_EQ(sqloIRegDelNode(INST1, "3", nullptr), 0);
  EXPECT_EQ(zybReadFile(list), "1\n4:hostA:0:net\n");
  EXPECT_NE(access((sqllib(INST1) + "/nodes/3.env").c_str(), F_OK), 0);
  EXPECT_EQ(sqloIRegDelNode(INST1, "3", nullptr), SQLO_RC_NO_NODE);
  EXPECT_EQ(zybReadFile(list), "1\n4:hostA:0:net\n");
}

TEST_F(RegistryTest, NodeScansAndKeys) {
  makeHome(INST1);
  const std::string list = sqllib(INST1) + "/nodes.reg";
  // An invalid pointer, to show that a failed start sets the handle to null.
  sqlo_iregscan* scan = reinterpret_cast<sqlo_iregscan*>(1);
  char f[5][256];
  sqlo_ireg out{f[0], f[1], f[2], f[3], f[4]};
  EXPECT_EQ(sqloIRegScanFirst(INST1, &scan, &out, nullptr), SQLO_RC_NO_NODE_LIST);
  EXPECT_EQ(scan, nullptr);
  ASSERT_EQ(zybWriteFile(list, "# comment\n2\n3:a\n  4:b:c\n"), 0);
  // Success returns the number of records, 2 here, and not 0, so a caller has to look at the sign
  // or the handle rather than compare with zero.
  EXPECT_EQ(sqloIRegScanFirst(INST1, &scan, &out, nullptr), 2);
  ASSERT_NE(scan, nullptr);
  EXPECT_STREQ(f[0], "3");
  EXPECT_EQ(sqloIRegScanNext(scan, &out), 0);
  EXPECT_STREQ(f[0], "4");
  EXPECT_STREQ(f[1], "b");
  EXPECT_EQ(sqloIRegScanNext(scan, &out), SQLO_RC_NO_MORE);
  // Reaching the end does not close the scan; the handle stays the caller's until this call.
  EXPECT_EQ(sqloIRegScanClose(scan), 0);
  EXPECT_EQ(sqloIRegScanNext(nullptr, &out), SQLO_RC_NO_MORE);
  EXPECT_EQ(sqloIRegScanClose(nullptr), 0);
  // An empty list: asking for the first record ends the scan.
  ASSERT_EQ(zybWriteFile(list, "0\n"), 0);
  // When the first record is asked for and there is none, the scan is already over: the handle is
  // null and nothing needs closing.
  EXPECT_EQ(sqloIRegScanFirst(INST1, &scan, &out, nullptr), SQLO_RC_NO_MORE);
  EXPECT_EQ(scan, nullptr);
  // Without an output record the call just opens the scan. It returns the count, 0 here, and a
  // handle that has to be closed.
  EXPECT_EQ(sqloIRegScanFirst(INST1, &scan, nullptr, nullptr), 0);
  sqloIRegScanClose(scan);

  // Lists under other keys.
  EXPECT_EQ(sqloIRegQueryNodeCfgKey(INST1, "alt.reg"), SQLO_RC_NODE_FILE_MISSING);
  EXPECT_EQ(sqloIRegMoveNodeCfgKeys(INST1, "alt.reg", "new.reg"), SQLO_RC_NODE_FILE_MISSING);
  EXPECT_EQ(sqloIRegCreateNodeCfgKey(INST1, "alt.reg"), 0);
  sqlo_ireg two{const_cast<char*>("2"), nullptr, nullptr, nullptr, nullptr};
  EXPECT_EQ(sqloIRegAddNode(INST1, &two, "alt.reg"), 0);
  EXPECT_EQ(sqloIRegMoveNodeCfgKeys(INST1, "alt.reg", "new.reg"), 0);
  EXPECT_EQ(zybReadFile(sqllib(INST1) + "/new.reg"), "1\n2::::\n");
  EXPECT_EQ(sqloIRegQueryNodeCfgKey(INST1, "new.reg"), 0);
  EXPECT_EQ(sqloIRegDelNodeCfgKey(INST1, "new.reg"), 0);
  EXPECT_EQ(sqloIRegQueryNodeCfgKey(INST1, "new.reg"), SQLO_RC_NODE_FILE_MISSING);
  // A key is a file name, not a path.
  EXPECT_EQ(sqloIRegCreateNodeCfgKey(INST1, "../../x"), SQLO_RC_BAD_ARGUMENT);
  // An add under a key without its file starts from an empty list.
  EXPECT_EQ(sqloIRegAddNode(INST1, &two, "fresh.reg"), 0);
  EXPECT_EQ(zybReadFile(sqllib(INST1) + "/fresh.reg"), "1\n2::::\n");
}

// ---------------------------------------------------------------- environment blocks

std::vector<std::string> blockEntries(const char* block) {
  std::vector<std::string> entries;
  // A block is a run of zero-terminated strings ended by an empty one: "A=1", a zero byte, "B=2"
  // and two zero bytes give two entries. A null block gives none.
  for (const char* p = block; p != nullptr && *p != '\0'; p += strlen(p) + 1) entries.push_back(p);
  return entries;
}

TEST_F(RegistryTest, EnvironmentBlocks) {
  // Names further variables to pass on, separated by blanks or line feeds. ZYBT_UNSET has no value
  // and leaves no entry.
  setenv("ZYBENVLIST", "  HOME_ZYBT\nZYBT_UNSET", 1);
  setenv("HOME_ZYBT", "/home/zybt", 1);
  setenv("ZYBCOMM", "tcpip", 1);
  // Three of these get through: ZYBTEST1, zybtest2 and ZYBTRAIL, the last without its line feed.
  // The prefix counts in all upper or all lower case but not mixed, an entry without an equals
  // sign is dropped, and ZYBPATH is not taken from this array.
  const char* envp[] = {"ZYBTEST1=a",  "zybtest2=b",   "ZybTest3=c", "ZYBPATH=/p",
                        "ZYBNOEQUALS", "ZYBTRAIL=x\n", nullptr};
  void* block = nullptr;
  ASSERT_EQ(sqloCreateEnvString(envp, &block), 0);
  ASSERT_NE(block, nullptr);
  std::vector<std::string> entries = blockEntries(sqloLookupEnvString(block));
  // Four fixed entries and at least ZYBCOMM. The iterator arithmetic below needs them, so this
  // stops the test instead of just recording a failure.
  ASSERT_GE(entries.size(), 5u);
  EXPECT_EQ(
      std::vector<std::string>(entries.begin(), entries.begin() + 4),
      (std::vector<std::string>{"ZYBTEST1=a", "zybtest2=b", "ZYBTRAIL=x", "HOME_ZYBT=/home/zybt"}));
  // Then the flagged variables set in the environment, in index order.
  std::vector<std::string> flagged(entries.begin() + 4, entries.end());
  EXPECT_NE(std::find(flagged.begin(), flagged.end(), "ZYBCOMM=tcpip"), flagged.end());
  for (const std::string& entry : flagged) {
    int index = sqloEnvNameToIndex(entry.substr(0, entry.find('=')).c_str());
    EXPECT_TRUE(envHasFlag(index, ENV_FLAG_CHILD_ENV)) << entry;
  }
  // The block refills in place.
  const char* again[] = {"ZYBONLY=1", nullptr};
  unsetenv("ZYBENVLIST");
  sqloCleanupEnvironment(0);
  // The block from the first call goes in again and is filled anew, so there is one block to
  // destroy, not two.
  ASSERT_EQ(sqloCreateEnvString(again, &block), 0);
  EXPECT_EQ(blockEntries(sqloLookupEnvString(block)).front(), "ZYBONLY=1");
  sqloDestroyEnvString(block);
  sqloDestroyEnvString(nullptr);

  // Appending grows in steps of 1024 bytes and keeps what is there.
  void* big = nullptr;
  const char* none[] = {nullptr};
  ZybScopedEnv noComm("ZYBCOMM", nullptr);
  ASSERT_EQ(sqloCreateEnvString(none, &big), 0);
  // 1508 characters, more than one step of 1024, so a single append has to grow the block by more
  // than one step.
  const std::string longEntry = "ZYBLONG=" + std::string(1500, 'x');
  EXPECT_EQ(sqloEnvAddValString("ZYBA=1", big), 0);
  EXPECT_EQ(sqloEnvAddValString(longEntry.c_str(), big), 0);
  // Accepted without effect: an empty entry inside the block would read as its end and hide
  // whatever followed.
  EXPECT_EQ(sqloEnvAddValString("", big), 0);
  std::vector<std::string> grown = blockEntries(sqloLookupEnvString(big));
  ASSERT_GE(grown.size(), 2u);
  // Counted from the end, because flagged variables set in the environment may stand before the
  // appended entries.
  EXPECT_EQ(grown[grown.size() - 2], "ZYBA=1");
  EXPECT_EQ(grown.back(), longEntry);
  sqloDestroyEnvString(big);

  EXPECT_EQ(sqloGetEnvString(), nullptr);
  EXPECT_EQ(sqloAddEngineEnvString(again), 0);
  EXPECT_EQ(blockEntries(sqloGetEnvString()).front(), "ZYBONLY=1");
}

TEST_F(RegistryTest, ProfileValuesStayOutOfChildBlocks) {
  twoInstances();
  setenv("ZYBINSTANCE", INST1, 1);
  ASSERT_EQ(zybWriteFile(profileFile(INST1), "ZYBCOMM='fromprofile'\n"), 0);
  EnvResetForTests();
  void* block = nullptr;
  const char* none[] = {nullptr};
  ASSERT_EQ(sqloCreateEnvString(none, &block), 0);
  // A child reads the profile itself, so passing its values on would turn them into environment
  // values, which win over later changes to the file.
  for (const std::string& entry : blockEntries(sqloLookupEnvString(block)))
    EXPECT_EQ(entry.find("ZYBCOMM="), std::string::npos) << entry;
  sqloDestroyEnvString(block);
}

// ---------------------------------------------------------------- the rewriter

TEST_F(RegistryTest, DirectoryRelativeRewrite) {
  int dir = open(scratch.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dir, 0);
  // With attributes given, their 0664 decides the mode of the new file and not the 0600 argument.
  ZybRewriteAttributes exact{1, 0664, 0, 0, 0};
  EXPECT_EQ(zybRewriteFileAt(dir, "f", "abc", 3, 0600, &exact), 0);
  EXPECT_EQ(zybReadFile(scratch + "/f"), "abc");
  EXPECT_EQ(modeOf(scratch + "/f"), 0664u);
  // Without attributes an existing file keeps its mode, so the 0600 applies only to a file that
  // has to be made.
  EXPECT_EQ(zybRewriteFileAt(dir, "f", "de", 2, 0600, nullptr), 0);
  EXPECT_EQ(modeOf(scratch + "/f"), 0664u);  // kept
  ASSERT_EQ(symlink((scratch + "/f").c_str(), (scratch + "/l").c_str()), 0);
  EXPECT_EQ(zybRewriteFileAt(dir, "l", "x", 1, 0600, nullptr), ELOOP);
  // The name must be a single component. A slash would lead to directories this call does not
  // check for links.
  EXPECT_EQ(zybRewriteFileAt(dir, "a/b", "x", 1, 0600, nullptr), EINVAL);
  EXPECT_EQ(zybReadFile(scratch + "/f"), "de");
  close(dir);
  // The path form works as before.
  EXPECT_EQ(zybRewriteFile((scratch + "/g").c_str(), "1\n", 2, 0644), 0);
  EXPECT_EQ(zybReadFile(scratch + "/g"), "1\n");
  EXPECT_EQ(zybRewriteFile((scratch + "/l").c_str(), "x", 1, 0644), ELOOP);
  // No temporary file stays behind.
  EXPECT_EQ(system(("test -z \"$(ls -A '" + scratch + "' | grep '^\\.')\"").c_str()), 0);
}
