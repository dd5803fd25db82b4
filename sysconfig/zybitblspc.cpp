// Tablespaces of a database, read once through the database's connection.
#include "zybitblspc.h"

#include <cstring>
#include <memory>
#include <new>
#include "zybibounded.h"
#include "zybidb.h"
#include "zybiexp.h"
#include "zybiinfo.h"
#include "zybiload.h"
#include "zybisyscodes.h"
#include "zybitrc.h"
#include "zybiutility.h"
#include "zybure.h"

namespace {

// No query announces more records than this; a larger count is refused
// before anything is allocated.
const uint32_t MAX_TABLESPACES = 32768;

// The database name goes in as the first message token and the engine's own text as the second,
// the latter only when the lookup reports a positive length. ca must still hold the failed call's
// result, since both the text and the logged sqlcode come from it.
void sendQueryError(const char* fn, int tpoint, int message, const char* dbName,
                    UREFunction sqlcaMessage, struct sqlca& ca) {
  MsgTokenHolder tokens(dbName);
  char text[1024] = "";
  if (ureFunctionAs<IsysGetSqlcaErrMsgFn>(sqlcaMessage)(text, sizeof(text), 79, &ca) > 0)
    tokens.addToken(text);
  ureSendInfo(URE_TYPE_LOG_ERROR, fn, tpoint, ca.sqlcode, message, &tokens, 0, 1);
}

}  // namespace

ITablespace::ITablespace(const char* tablespaceName) {
  // Clearing the whole record first leaves the fields other than the name at zero, as no engine
  // record fills them here.
  memset(&data, 0, sizeof(data));
  setName(tablespaceName);
}

ITablespace::ITablespace(SQLB_TBSPQRY_DATA& record) { setData(record); }

void ITablespace::setName(const char* tablespaceName) {
  iCopyCut(data.name, sizeof(data.name), tablespaceName ? tablespaceName : "");
}

void ITablespace::setData(SQLB_TBSPQRY_DATA& record) { memcpy(&data, &record, sizeof(data)); }

// The full width of the name field is copied whatever the name's length, so a caller's buffer
// needs at least sizeof(data.name) bytes.
char* ITablespace::getName(char* buffer) const {
  // One buffer serves every object: the next call with null overwrites the name an earlier one
  // returned.
  static char own[sizeof(data.name)];
  char* out = buffer ? buffer : own;
  memcpy(out, data.name, sizeof(data.name));
  out[sizeof(data.name) - 1] = '\0';
  return out;
}

ITablespaceMgr::ITablespaceMgr(IDataBase* owner) : database(owner), state(PENDING) {}

int ITablespaceMgr::collectTablespaceInfo(IUser* user) {
  URETraceScope t("ITablespaceMgr::collectTablespaceInfo");
  const char* fn = t.name();
  // PENDING is left on the first call, so the engine is queried at most once.
  if (!database || !database->exists() || state != PENDING) {
    state = COLLECTED;
    return t.ret(0);
  }
  char location[1024] = "";
  URE::getInstance()->getRuntimeLocation(location);
  UREFunction open = nullptr, fetch = nullptr, close = nullptr, sqlcaMessage = nullptr;
  // The engine's functions are resolved before connecting, so a missing one returns early with no
  // connection to undo.
  int rc = ureCacheGetFunction(location, URE_FN_isysOpenTablespaceQuery, &open, 1);
  if (rc == 0) rc = ureCacheGetFunction(location, URE_FN_isysFetchTablespaceQuery, &fetch, 1);
  if (rc == 0) rc = ureCacheGetFunction(location, URE_FN_isysCloseTablespaceQuery, &close, 1);
  if (rc == 0) rc = ureCacheGetFunction(location, URE_FN_isysGetSqlcaErrMsg, &sqlcaMessage, 1);
  if (rc == 0) rc = database->connectToDataBase(user);
  if (rc != 0) {
    state = FAILED;
    return t.ret(rc);
  }
  char dbName[IDataBase::NAME_SIZE];
  database->getName(dbName);
  struct sqlca ca;
  memset(&ca, 0, sizeof(ca));
  uint32_t count = 0;
  const int opened = ureFunctionAs<IsysOpenTablespaceQueryFn>(open)(&ca, 0, &count);
  if (ca.sqlcode != 0 || opened != 0) {
    sendQueryError(fn, 20, SYS_DB_TBSP_OPEN_FAILED, dbName, sqlcaMessage, ca);
    rc = SYS_DB_TBSP_OPEN_FAILED;
  } else if (count > MAX_TABLESPACES) {
    ureTraceErrorInt(fn, 25, static_cast<int32_t>(count));
    rc = URE_RC_NO_MEMORY;
  }
  std::unique_ptr<SQLB_TBSPQRY_DATA[]> block;
  if (rc == 0) {
    // A count of 0 still allocates one record, because block[0].version is written below.
    block.reset(new (std::nothrow) SQLB_TBSPQRY_DATA[count ? count : 1]);
    if (!block) rc = URE_RC_NO_MEMORY;
  }
  uint32_t filled = 0;
  if (rc == 0) {
    memset(block.get(), 0, sizeof(SQLB_TBSPQRY_DATA) * (count ? count : 1));
    // Must follow the memset, which would wipe the version again.
    memcpy(block[0].version, SQLB_TBSPQRY_VERSION, sizeof(block[0].version));
    const int fetched =
        ureFunctionAs<IsysFetchTablespaceQueryFn>(fetch)(&ca, count, block.get(), &filled);
    if (ca.sqlcode != 0 || fetched != 0) {
      sendQueryError(fn, 30, SYS_DB_TBSP_FETCH_FAILED, dbName, sqlcaMessage, ca);
      rc = SYS_DB_TBSP_FETCH_FAILED;
    }
    ureFunctionAs<IsysCloseTablespaceQueryFn>(close)(&ca);
  }
  if (rc == 0) {
    // Keeps the loop inside the block: with count 3 and filled 5, three records are read.
    if (filled > count) filled = count;
    for (uint32_t i = 0; i < filled; ++i) {
      ITablespace* tablespace = new (std::nothrow) ITablespace(block[i]);
      if (tablespace) append(tablespace);
    }
  }
  // Reached only after a successful connect, and run whether or not the query worked.
  database->disconnect();
  state = rc == 0 ? COLLECTED : FAILED;
  return t.ret(rc);
}

int ITablespaceMgr::isTablespaceInDataBase(const char* tablespaceName) {
  if (!tablespaceName || !tablespaceName[0]) return 0;
  // The search walks the list's own cursor, so it starts from the first element but also disturbs
  // a walk the caller has under way.
  reset();
  // A local buffer keeps the comparison away from the static one in getName.
  char listed[sizeof(SQLB_TBSPQRY_DATA::name)];
  while (ITablespace* tablespace = getNext())
    if (iStricmp(tablespace->getName(listed), tablespaceName) == 0) return 1;
  return 0;
}
