// Answers about what is already on the machine: installed editions of the
// product (each leaves a level file in the install directory's "cfg"), the
// database-manager node types that have their configuration file there, the
// default node type of the current product and whether an existing instance
// can be taken over by this release.
#ifndef ZYBIPRODQ_H
#define ZYBIPRODQ_H

#include <cstdint>
#include "zybiexport.h"

// One row of the product table.
struct ZYBProdInfo {
  const char* productKey;     // "PROD_" and the edition's name; rows may share one
  const char* levelFileTag;   // name part of the level file "cfg/zyb<tag>.lvl"
  const char* signatureKey;   // token of the edition's signature fileset
  const char* displayName;    // the edition's English display name
  uint32_t productBits;
  int32_t reserved;
};

// One row of the node-type table: configuration file name and node type.
struct ZYBNodeTypeFile {
  const char* fileName;
  int32_t nodeType;
};

extern const ZYBProdInfo iZYBProdTable[];
extern const int iZYBProdTableCount;           // 21
extern const ZYBNodeTypeFile INSTANCE_CONFIG_FILE[];  // ends with {nullptr, -1}

// Editions (1 yes, 0 no).
int iIsProductInstalled(const char* productKey);
int iIsAnyProductInstalled();
int iGetNumberOfProductsInstalled();
int iIsServerProductInstalled();
const ZYBProdInfo* iGetProductInfoAt(int index);
int iIsAnyWarehouseFeatureInstalled();
int iIsCurrentProductAddOn();

// Node types.
int iGetDBMFileFromNodeType(int nodeType, char* buffer);   // buffer of 1024 bytes
int iIsNodeTypeInstalled(int nodeType);
int iIsNodeTypeGreater(int a, int b);
int iIsServer(int nodeType);
int iGetNodeTypeStr(int nodeType, char* buffer);
int iGetDefaultNodeTypeAndFile(int* nodeType, char* buffer);   // buffer of 1024 bytes or null
int iGetDefaultNodeType(int* nodeType);
int iGetDefaultDBMCfgFile(char* buffer);
int iGetDefaultNodeTypeStr(char* buffer);

// Instances: 1 when the instance's use file records this release.
int iIsInstanceValid(const char* instanceName);

#endif
