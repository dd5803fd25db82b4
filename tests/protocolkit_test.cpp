// The protocol-detection kit: presence as the machine (the environment)
// gives it, and the NetBIOS names it makes and checks.
#include <gtest/gtest.h>

#include <cstring>

#include "qoproif.h"
#include "zybrunnertest.h"

namespace {

// Both structures are zeroed before the kind is set, so a test starts with an empty name, adapter
// 0 and no list. detect() keeps the order the kit needs, Init before Query, and answers the first
// failure.
struct Kit {
  qoProIf_record_t record;
  qoProIf_context_t context;
  explicit Kit(int kind) {
    memset(&record, 0, sizeof record);
    memset(&context, 0, sizeof context);
    record.kind = static_cast<uint8_t>(kind);
  }
  int detect() {
    int rc = qoProIfInit(&record, &context);
    return rc != 0 ? rc : qoProIfQuery(&record, &context);
  }
};

TEST(ProtocolKit, TcpipIsPresentAndNetbiosIsNotUnlessTheMachineSaysSo) {
  Kit tcpip(QOPROIF_TCPIP);
  Kit netbios(QOPROIF_NETBIOS);
  EXPECT_EQ(tcpip.detect(), 0);
  EXPECT_EQ(netbios.detect(), QOPROIF_RC_ABSENT);
  // A protocol that is absent gets no generated name, but it can still be terminated. After that,
  // Query answers that the kit is not started.
  EXPECT_EQ(qoProIfGen(&netbios.record, &netbios.context), QOPROIF_RC_ABSENT);
  EXPECT_EQ(qoProIfTerm(&netbios.record, &netbios.context), 0);
  EXPECT_EQ(qoProIfQuery(&netbios.record, &netbios.context), QOPROIF_RC_NOT_STARTED);

  ZybScopedEnv both("ZYB_PROTOCOLS", "netbios,tcpip");
  // A new Kit is needed because the earlier one has been terminated.
  Kit again(QOPROIF_NETBIOS);
  EXPECT_EQ(again.detect(), 0);
  Kit unknown(2);
  EXPECT_EQ(unknown.detect(), QOPROIF_RC_BAD_KIND);
}

TEST(ProtocolKit, GeneratedNamesAreShortAndNotInTheList) {
  ZybScopedEnv netbios("ZYB_PROTOCOLS", "netbios");
  Kit kit(QOPROIF_NETBIOS);
  ASSERT_EQ(kit.detect(), 0);
  ASSERT_EQ(qoProIfGen(&kit.record, &kit.context), 0);
  // Copied, because the second Gen writes over the record's name.
  const std::string first = kit.record.workstation;
  EXPECT_FALSE(first.empty());
  EXPECT_LE(first.size(), 8u);
  EXPECT_EQ(qoProIfVerify(&kit.record, &kit.context), 0);

  qoProIf_dbm_cfg_t taken;
  memset(&taken, 0, sizeof taken);
  strcpy(taken.text, first.c_str());
  // The record holds a pointer to a local structure, which must live as long as Gen and Verify use
  // it. The name that passed above is now refused, because the list holds it.
  kit.record.list = &taken;
  EXPECT_EQ(qoProIfVerify(&kit.record, &kit.context), QOPROIF_VERIFY_BAD_NAME);
  ASSERT_EQ(qoProIfGen(&kit.record, &kit.context), 0);
  EXPECT_NE(first, kit.record.workstation);
  EXPECT_LE(strlen(kit.record.workstation), 8u);
  EXPECT_EQ(qoProIfTerm(&kit.record, &kit.context), 0);
}

TEST(ProtocolKit, VerifyTellsTheNameFromTheAdapter) {
  ZybScopedEnv netbios("ZYB_PROTOCOLS", "netbios");
  struct Case {
    const char* name;
    uint16_t adapter;
    int rc;
  } cases[] = {
      {"ZYBWS01", 0, 0}, {"zybws", 254, 0},   {"", 0, 1},   {"ZYB WS", 0, 1},
      {"ZYB-WS", 0, 1},  {"ZYBWS01", 255, 2}, {"", 255, 1},
  };
  for (const Case& c : cases) {
    Kit kit(QOPROIF_NETBIOS);
    ASSERT_EQ(kit.detect(), 0);
    strcpy(kit.record.workstation, c.name);
    kit.record.adapter = c.adapter;
    EXPECT_EQ(qoProIfVerify(&kit.record, &kit.context), c.rc) << c.name << " " << c.adapter;
  }
  Kit tooLong(QOPROIF_NETBIOS);
  ASSERT_EQ(tooLong.detect(), 0);
  // Fills the whole field and leaves no terminator, so Verify has to stop at the size of the
  // field.
  memset(tooLong.record.workstation, 'A', sizeof tooLong.record.workstation);
  EXPECT_EQ(qoProIfVerify(&tooLong.record, &tooLong.context), 1) << "nine characters, no end";
}

TEST(ProtocolKit, CallsFailAsATestAsks) {
  // An entry is a function's name with an optional answer, -1 if none is given. Query answers -7
  // although Init failed, so the forced answer comes before the check for a started kit. The null
  // record is still a bad argument, so that check comes before the forced answer.
  ZybScopedEnv fail("ZYB_INPRO_FAIL", "qoProIfQuery=-7,qoProIfInit");
  Kit kit(QOPROIF_TCPIP);
  EXPECT_EQ(qoProIfInit(&kit.record, &kit.context), -1);
  EXPECT_EQ(qoProIfQuery(&kit.record, &kit.context), -7);
  EXPECT_EQ(qoProIfInit(nullptr, &kit.context), QOPROIF_RC_BAD_ARGUMENT);
}

}  // namespace
