// An exported record of the products available on the media and installed,
// by product identifier, with membership queries. No operation fills the
// two lists: a new record knows no product.
#ifndef ZYBIPRODMGR_H
#define ZYBIPRODMGR_H

#include <cstdint>
#include "zybiexport.h"

// The product identifiers the record knows, in table order.
const int32_t ZYB_SUPPORTED_PRODUCT_COUNT = 14;
extern const int32_t SUPPORTED_PRODUCTS[ZYB_SUPPORTED_PRODUCT_COUNT];

class URE_EXPORT ZYBProductManager {
 public:
  ZYBProductManager();
  ~ZYBProductManager();

  // 0; *ids receives the record's own array of available identifiers.
  int getAvailableProducts(int** ids);
  // 0; *count receives the number of available products.
  int getNumAvailableProducts(int* count);
  // 0; writes nothing.
  int getInstalledProducts(int* ids);
  bool isProductAvailable(int productId);
  bool isProductInstalled(int productId);
  // Always false.
  bool isProductSelectedForInstall(int productId);
  // Position of the identifier in SUPPORTED_PRODUCTS, -1 when it is not there.
  int getIndexFromProductID(int productId);

  int32_t numAvailable;
  int32_t numInstalled;
  int32_t availableIds[ZYB_SUPPORTED_PRODUCT_COUNT];
  int32_t installedIds[ZYB_SUPPORTED_PRODUCT_COUNT];
};

#endif
