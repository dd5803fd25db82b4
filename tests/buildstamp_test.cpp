// The library's build stamp: exported under its plain name, a time of the
// past, and the one value the catalogue's initialisation traces.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <cstdint>
#include <cstring>
#include <ctime>
#include "zybibuildtime.h"
#include "zybilists.h"
#include "zybitrc.h"
#include "zybrecorder.h"

namespace {

TEST(BuildStamp, ExportedWithCLinkage) {
  void* library = dlopen(ZYB_BINARY_DIR "/libzybure.so.1", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  const void* symbol = dlsym(library, "build_time");
  ASSERT_NE(symbol, nullptr) << dlerror();
  EXPECT_EQ(*static_cast<const uint32_t*>(symbol), build_time);
  dlclose(library);
}

TEST(BuildStamp, IsATimeOfThePast) {
  const uint32_t year2020 = 1577836800u;
  EXPECT_GT(build_time, year2020);
  EXPECT_LE(build_time, static_cast<uint32_t>(time(nullptr)));
}

TEST(BuildStamp, CatalogueTracesTheSameStamp) {
  FilesetList::cleanup();
  ZybRecorder traced;
  URETrace* trace = URETrace::getInstance();
  ASSERT_EQ(trace->addObserver(traced), 0);
  trace->setEnabled(1);
  FilesetList::getInstance();
  trace->setEnabled(0);
  trace->deleteObserver(traced);
  bool seen = false;
  for (const ZybRecordedEvent& record : traced.events) {
    if (record.function != "FilesetList::init" || record.tpoint != 1) continue;
    int32_t value = 0;
    ASSERT_EQ(record.data.size(), sizeof(value));
    memcpy(&value, record.data.data(), sizeof(value));
    EXPECT_EQ(static_cast<uint32_t>(value), build_time);
    seen = true;
  }
  EXPECT_TRUE(seen);
}

}  // namespace
