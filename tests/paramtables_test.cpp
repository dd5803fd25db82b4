// The configuration-parameter tables: the generator's committed output is
// current and it refuses data that breaks the tables' rules; lookups of the
// descriptor tables; the handler's tables agree with the descriptors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "sqlf_param_info.h"
#include "zybgentest.h"
#include "zybincfg.h"

namespace {

const std::string kSource = ZYB_SOURCE_DIR;

std::string generator() {
  return pythonCommand() + " '" + kSource + "/tools/gen_param_tables.py'";
}

TEST(ParamTablesGenerator, CommittedOutputIsCurrent) {
  CommandResult check = runCommand(generator() + " --check");
  EXPECT_EQ(check.status, 0)
      << check.output << "run tools/gen_param_tables.py after changing tools/param_tables.txt";
}

class BrokenParamData : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zybparamgenXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    ASSERT_EQ(std::system(("mkdir -p '" + root + "/tools'").c_str()), 0);
    std::ifstream in(kSource + "/tools/param_tables.txt");
    std::stringstream text;
    text << in.rdbuf();
    data = text.str();
  }
  void TearDown() override { std::system(("rm -rf '" + root + "'").c_str()); }

  // Writes the data with its first line starting with `from` replaced by `to`
  // (empty: the line removed) and runs the generator on it.
  CommandResult generateWith(const std::string& from, const std::string& to) {
    std::string changed = data;
    size_t at = changed.find("\n" + from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
      size_t end = changed.find('\n', at + 1);
      changed.replace(at + 1, end - at, to.empty() ? "" : to + "\n");
    }
    std::ofstream(root + "/tools/param_tables.txt") << changed;
    return runCommand(generator() + " --source '" + root + "' --out '" + root + "/out'");
  }

  std::string root, data;
};

TEST_F(BrokenParamData, InvariantsAreChecked) {
  struct Case {
    const char* line;     // start of the line to replace
    const char* to;       // the new line; empty removes it
    const char* message;  // part of the generator's complaint
  };
  const Case cases[] = {
      {"Idleagents|", "", "dbm: 110 rows, expected 111"},
      {"Nextactive|", "", "db: 104 rows, expected 105"},
      {"FED_NOAUTH|", "", "configVars: 85 rows"},
      {"ZYBLDAPHOST|", "", "rspEnvVars: 135 rows"},
      {"Numdb|", "Numdb|7|2|2|44", "token 7 already in Numdb"},
      {"Nodetype|", "Nodetype|0|2|2|40", "token below 1"},
      {"optSortheap|", "optSortheap|1007|3|4|1512",
       "largest token 1007 (optSortheap), expected 1006"},
      {"Nodetype|", "Nodetype|100|3|2|40", "type 3 is 4 bytes"},
      {"Release|101", "Release|101|8|2|16", "unknown type 8"},
      {"Use SNA Auth|", "Use SNA Authentication|805|2|2|3432", "name longer than 19"},
      {"Svcename|", "Svcename|24|6|15|100", "fields of Svcename (line"},
      {"Numdb|", "Numdb|6|2|2|45", "dbm: fields of Catalog_noauth"},
      {"Dft_mon_lock|", "Dft_mon_lock|34|2|2|800", "do not share one offset"},
      {"Health_mon|", "Health_mon|804|2|2|3418", "Health_mon dataflowencrypt do not overlap"},
      {"!share Pckcache_sz", "", "fields of Pckcache_sz"},
      {"!overlap Route_obj_name", "!overlap Route_obj_name Sheapthres_sh",
       "no dbm row Sheapthres_sh"},
      {"Locklist|1|", "Locklist|1|2|2|1802", "Locklist do not share one offset"},
      {"Dft_queryopt|40|", "Dft_queryopt_new|40|1|2|970",
       "names in two rows: Locklist Logfilsiz"},
      {"TIRV_BACKUP_DIR_LOCAL_MP|", "TIRV_BACKUP_DIR_NAME|0x8",
       "TIRV_BACKUP_DIR_NAME stands in more"},
      {"ZYBINSTPROF|", "ZYBINSTOWNER|0x1f",
       "names in two rows: TIRV_BACKUP_DIR_NAME ZYBHALVERD_IN_APP_PROCESS ZYBINSTOWNER"},
      {"SVCENAME|", "SVCENAME|999|0x7", "SVCENAME: token 999 has no dbm row"},
      {"SVCENAME|", "SVCENAME|25|0x7", "token 25 twice"},
      {"SVCENAME|", "SVCENAME|24|0x1", "SVCENAME: mask 0x1"},
      {"ZYBLDAPHOST|", "ZYBLDAPHOST|0x20", "ZYBLDAPHOST: mask 0x20"},
      {"Instance_Memory|", "Instance_Memory|803|5|8|3424", "only Instance_Memory carries"},
      {"Svrioblk|", "Svrioblk|3|2|2|-1|1 1 2 1|0 1 0 0 0", "dbm Svrioblk: only Instance_Memory"},
  };
  for (const Case& c : cases) {
    CommandResult result = generateWith(c.line, c.to);
    EXPECT_EQ(result.status, 2) << c.line << " -> " << c.to;
    EXPECT_NE(result.output.find(c.message), std::string::npos)
        << c.line << " -> " << c.to << ": " << result.output;
  }
}

// ---------------------------------------------------------------------------
// Lookups

TEST(ParamInfoLookup, FindsTheRowOfATokenInTheSelectedTable) {
  struct Case {
    int token;
    int kind;
    const char* name;  // nullptr: the sentinel row
    int32_t type, length, offset;
  };
  const Case cases[] = {
      {100, SQLF_KIND_DBM, "Nodetype", SQLF_TYPE_UINT16, 2, 40},
      {100, SQLF_KIND_DB, "Country", SQLF_TYPE_UINT16, 2, 142},
      {100, 7, "Country", SQLF_TYPE_UINT16, 2, 142},  // any kind but 0 is the database table
      {24, SQLF_KIND_DBM, "Svcename", SQLF_TYPE_TEXT, 14, 100},
      {101, SQLF_KIND_DBM, "Release", SQLF_TYPE_UINT16, 2, 16},
      {1005, SQLF_KIND_DBM, "Sheapthres_shr", SQLF_TYPE_UINT32, 4, 1812},
      {1006, SQLF_KIND_DB, "optSortheap", SQLF_TYPE_INT32, 4, 1512},
      {1005, SQLF_KIND_DB, "optBuffpage", SQLF_TYPE_INT32, 4, 1508},
      {803, SQLF_KIND_DBM, "Instance_Memory", SQLF_TYPE_UINT64, 8, 3424},
      {803, SQLF_KIND_DB, "Database_Memory", SQLF_TYPE_UINT64, 8, 1224},
      {307, SQLF_KIND_DBM, "Comm_bandwidth", SQLF_TYPE_FLOAT32, 4, 3120},
      {26, SQLF_KIND_DBM, "Agentpri", SQLF_TYPE_INT16, 2, 98},
      {47, SQLF_KIND_DBM, "Fileserver", SQLF_TYPE_TEXT, 48, -1},
      {805, SQLF_KIND_DBM, "Use SNA Auth", SQLF_TYPE_UINT16, 2, 3432},
      // one value under an older and a newer token
      {704, SQLF_KIND_DB, "Locklist", SQLF_TYPE_UINT64, 8, 1800},
      {1, SQLF_KIND_DB, "Locklist", SQLF_TYPE_UINT16, 2, 1800},
      {1, SQLF_KIND_DBM, "Rqrioblk", SQLF_TYPE_UINT16, 2, 36},
      {40, SQLF_KIND_DB, "Dft_queryopt", SQLF_TYPE_INT16, 2, 970},
      {40, SQLF_KIND_DBM, "Dir_cache", SQLF_TYPE_UINT16, 2, 794},
      {18, SQLF_KIND_DB, "Logfilsiz", SQLF_TYPE_UINT16, 2, 40},
      {200, SQLF_KIND_DB, "NotAToken", SQLF_TYPE_TEXT, 0, -1},
      // misses: below 1, gaps, above the largest token
      {0, SQLF_KIND_DBM, nullptr, 0, 0, 0},
      {0, SQLF_KIND_DB, nullptr, 0, 0, 0},
      {2, SQLF_KIND_DBM, nullptr, 0, 0, 0},
      {2, SQLF_KIND_DB, nullptr, 0, 0, 0},
      {-1, SQLF_KIND_DBM, nullptr, 0, 0, 0},
      {4, SQLF_KIND_DBM, nullptr, 0, 0, 0},
      {1006, SQLF_KIND_DBM, nullptr, 0, 0, 0},
      {1007, SQLF_KIND_DB, nullptr, 0, 0, 0},
      {2147483647, SQLF_KIND_DBM, nullptr, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "token " << c.token << " kind " << c.kind);
    const sqlf_param_info* row = &sqlf_dbm_param_info[0];
    EXPECT_EQ(sqlf_get_param_info(c.token, c.kind, &row), 0);
    ASSERT_NE(row, nullptr);
    if (c.name == nullptr) {
      EXPECT_EQ(row, &sqlf_param_invalid);
      continue;
    }
    EXPECT_STREQ(row->name, c.name);
    EXPECT_EQ(row->token, c.token);
    EXPECT_EQ(row->type, c.type);
    EXPECT_EQ(row->length, c.length);
    EXPECT_EQ(row->offset, c.offset);
  }
}

TEST(ParamInfoLookup, SentinelAndAttributeWords) {
  const sqlf_param_info& invalid = sqlf_param_invalid;
  EXPECT_EQ(invalid.token, -1);
  EXPECT_EQ(invalid.type, 0);
  EXPECT_EQ(invalid.length, 0);
  EXPECT_EQ(invalid.offset, 0);
  EXPECT_EQ(std::vector<int32_t>(invalid.attributes, invalid.attributes + 4),
            (std::vector<int32_t>{0, 0, 4, 0}));
  EXPECT_EQ(std::vector<int32_t>(invalid.moreAttributes, invalid.moreAttributes + 5),
            (std::vector<int32_t>{0, 0, 0, 0, 0}));
  EXPECT_STREQ(invalid.name, "Invalid token");

  const sqlf_param_info* memory = nullptr;
  sqlf_get_param_info(803, SQLF_KIND_DBM, &memory);
  EXPECT_EQ(std::vector<int32_t>(memory->attributes, memory->attributes + 4),
            (std::vector<int32_t>{1, 1, 2, 1}));
  EXPECT_EQ(std::vector<int32_t>(memory->moreAttributes, memory->moreAttributes + 5),
            (std::vector<int32_t>{0, 1, 0, 0, 0}));
}

// ---------------------------------------------------------------------------
// The handler's tables against the descriptors

int32_t fieldSize(const sqlf_param_info& row) {
  return row.type == SQLF_TYPE_TEXT ? row.length + 1 : row.length;
}

TEST(HandlerTables, EveryParameterHasAPlaceOfItsOwnButTheMonitorSwitches) {
  EXPECT_EQ(sqlf_dbm_param_info_entries, 111);
  EXPECT_EQ(sqlf_db_param_info_entries, 105);
  const sqlf_param_info* rows[ZYB_CFG_PARM_ROWS];
  for (int i = 0; i < ZYB_CFG_PARM_ROWS; ++i) {
    const ZYBCfgParmRow& parm = ZYBCfgHandler::configVars[i];
    ASSERT_NE(parm.name, nullptr) << "row " << i;
    sqlf_get_param_info(parm.token, SQLF_KIND_DBM, &rows[i]);
    EXPECT_NE(rows[i], &sqlf_param_invalid) << parm.name;
  }
  // What one parameter's update writes never reaches another's value; the
  // monitor switches are bits of one value at one offset.
  for (int i = 0; i < ZYB_CFG_PARM_ROWS; ++i) {
    for (int k = i + 1; k < ZYB_CFG_PARM_ROWS; ++k) {
      const sqlf_param_info& a = *rows[i];
      const sqlf_param_info& b = *rows[k];
      if (a.offset < 0 || b.offset < 0) continue;
      bool overlap = a.offset < b.offset + fieldSize(b) && b.offset < a.offset + fieldSize(a);
      bool switches = std::strncmp(a.name, "Dft_mon_", 8) == 0 &&
                      std::strncmp(b.name, "Dft_mon_", 8) == 0 && a.offset == b.offset;
      EXPECT_TRUE(!overlap || switches) << a.name << " and " << b.name;
    }
  }
}

TEST(HandlerTables, RowsInTableOrderWithTheRepeatedVariables) {
  struct Case {
    int index;
    const char* name;
    uint32_t mask;
  };
  const Case variables[] = {
      {0, "ZYBACCOUNT", 0x1f},
      {12, "ZYBHALVERD_IN_APP_PROCESS", 0x17},
      {85, "TIRV_BACKUP_DIR_NAME", 0x8},
      {86, "TIRV_BACKUP_DIR_NAME", 0x8},
      {99, "ZYBHALVERD_IN_APP_PROCESS", 0x1f},
      {ZYB_CFG_ENV_VAR_ROWS - 1, "ZYBINSTPROF", 0x1f},
  };
  for (const Case& c : variables) {
    EXPECT_STREQ(ZYBCfgHandler::rspEnvVars[c.index].name, c.name) << c.index;
    EXPECT_EQ(ZYBCfgHandler::rspEnvVars[c.index].typeMask, c.mask) << c.index;
  }
  EXPECT_STREQ(ZYBCfgHandler::configVars[0].name, "AGENTPRI");
  EXPECT_STREQ(ZYBCfgHandler::configVars[ZYB_CFG_PARM_ROWS - 1].name, "USE_SNA_AUTH");
  EXPECT_EQ(ZYBCfgHandler::configVars[ZYB_CFG_PARM_ROWS - 1].token, 805);
}

}  // namespace
