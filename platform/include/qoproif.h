// The protocol-detection kit of the product (libinpro): whether a
// communication protocol is present on this machine, and the NetBIOS
// settings of an instance (a workstation name the kit generates or checks,
// an adapter number). Every call takes the protocol record and the caller's
// context area, which qoProIfInit starts and qoProIfTerm ends.
//
// Tests steer it through the environment:
//   ZYB_PROTOCOLS    comma-separated protocols present ("tcpip", "netbios");
//                    default "tcpip"
//   ZYB_INPRO_FAIL   comma-separated "name" or "name=code": the named call
//                    answers the code (-1 when none is given)
#ifndef QOPROIF_H
#define QOPROIF_H

#include <stddef.h>
#include <stdint.h>

// Protocol kinds.
#define QOPROIF_NETBIOS 1
#define QOPROIF_TCPIP 3

// Codes of the kit (qoProIfVerify answers 0, 1 or 2 of its own).
#define QOPROIF_RC_ABSENT ((int)0x870e0001)       // the protocol is not present
#define QOPROIF_RC_NOT_STARTED ((int)0x870e0002)  // the context was not started
#define QOPROIF_RC_BAD_KIND ((int)0x870e0003)     // a kind the call does not take
#define QOPROIF_RC_BAD_ARGUMENT ((int)0x870e0004) // a null record or context
#define QOPROIF_VERIFY_BAD_NAME 1                 // the workstation name is not usable
#define QOPROIF_VERIFY_BAD_ADAPTER 2              // the adapter number is not usable

#define QOPROIF_NNAME_MAX 8      // characters of a workstation name
#define QOPROIF_ADAPTER_MAX 254  // highest adapter number

// One configuration entry of a protocol's list.
typedef struct qoProIf_dbm_cfg_t {
  char text[112];                  // NetBIOS entries carry the workstation name here
  char text2[65];
  char text3[15];
  uint32_t value1;
  uint32_t value2;
  struct qoProIf_dbm_cfg_t* next;  // null for the last
} qoProIf_dbm_cfg_t;

// The record exchanged with the kit: the fields in their fixed order,
// pointers one machine word; every byte not named stays zero.
typedef struct qoProIf_record_t {
  uint8_t kind;                    // QOPROIF_NETBIOS or QOPROIF_TCPIP
  uint8_t reserved0[7];
  qoProIf_dbm_cfg_t* list;         // head of the protocol's configuration entries
  char instance[10];               // at most 8 characters
  char location[1024];             // the engine's runtime location with a final "/"
  uint8_t reserved1[98];
  uint16_t adapter;                // NetBIOS adapter number
  uint8_t reserved2[13];
  char workstation[9];             // NetBIOS workstation name, at most 8 characters
  uint8_t reserved3[248];
  char service[16];                // TCP/IP service name, at most 15 characters
  uint32_t port;                   // TCP/IP port
  uint8_t reserved4[288];
} qoProIf_record_t;

// The caller's context area, zeroed before qoProIfInit.
typedef struct qoProIf_context_t {
  uint32_t words[9];
} qoProIf_context_t;

#ifdef __cplusplus
static_assert(offsetof(qoProIf_dbm_cfg_t, next) == 200 && sizeof(qoProIf_dbm_cfg_t) == 208,
              "configuration entry on this ABI");
static_assert(offsetof(qoProIf_record_t, list) == 8 && offsetof(qoProIf_record_t, instance) == 16 &&
                  offsetof(qoProIf_record_t, adapter) == 1148 &&
                  offsetof(qoProIf_record_t, workstation) == 1163 &&
                  offsetof(qoProIf_record_t, service) == 1420 &&
                  offsetof(qoProIf_record_t, port) == 1436 && sizeof(qoProIf_record_t) == 1728,
              "protocol record on this ABI");
static_assert(sizeof(qoProIf_context_t) == 36, "the context area is 36 bytes");

extern "C" {
#endif

// Starts the kit for the record; 0, after which qoProIfTerm is due.
int qoProIfInit(qoProIf_record_t* record, qoProIf_context_t* context);
// 0 when the record's protocol is present on this machine.
int qoProIfQuery(qoProIf_record_t* record, qoProIf_context_t* context);
// NetBIOS: writes a workstation name of at most 8 characters, one that no
// entry of the record's list carries, into the record; 0.
int qoProIfGen(qoProIf_record_t* record, qoProIf_context_t* context);
// NetBIOS: 0 when the record's workstation name and adapter can be used;
// 1 for the name (empty, too long, not letters and digits, or carried by an
// entry of the list), 2 for the adapter (above 254).
int qoProIfVerify(qoProIf_record_t* record, qoProIf_context_t* context);
int qoProIfTerm(qoProIf_record_t* record, qoProIf_context_t* context);

#ifdef __cplusplus
}
#endif

#endif
