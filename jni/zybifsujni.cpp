// Natives of the catalogue classes: which components are installed or on
// the media, their levels and sizes, the selection of components and
// languages, and the three install sizes of the current product.
#include <cstdint>
#include <cstring>

#include "com_vorlix_zyb_install_core_FilesetUtility.h"
#include "com_vorlix_zyb_install_core_ILang.h"
#include "com_vorlix_zyb_install_feature_BaseComponent.h"
#include "zybifilesetinfo.h"
#include "zybifilesetun.h"
#include "zybijnicodes.h"
#include "zybijniutil.h"
#include "zybilists.h"
#include "zybitrc.h"
#include "zyblocale.h"
#include "zybure.h"

namespace {

const int VERSION_SIZE = 16;
const int LOCATION_SIZE = 1024;
const char* const SUITE_PRODUCT = "TIRVEX_SUITE";
const char* const ADMIN_SERVER_TOKEN = "ADMINISTRATION_SERVER";
const jint ADMIN_SERVER_FILESET = 244;
// What getInstalledFilesetVersion answers for a fileset that is not installed.
const int NOT_INSTALLED = -1;

// The fileset of an identifier from Java; null outside the catalogue.
Fileset* filesetOf(jint id, const char* function) {
  FilesetList* list = FilesetList::getInstance();
  if (id < 0 || static_cast<uint32_t>(id) >= list->cData) {
    ureTraceErrorInt(function, 5, id);
    return nullptr;
  }
  return list->filesetAt(static_cast<unsigned int>(id));
}

// Whether the file-link suite product is on the media.
bool suiteOnMedia() {
  URETraceScope t("suiteOnMedia");
  ProductList* products = ProductList::getInstance();
  Product* suite = products->getProductByToken(SUITE_PRODUCT);
  return suite && products->isOnCD(*suite);
}

// Step 4 of both availability natives: the fileset's on-media flag.
bool availableOnMedia(Fileset* fileset) {
  if (!fileset) return false;
  char location[LOCATION_SIZE];
  URE::getInstance()->getPackageLocation(location);
  return iIsFilesetAvailable(*fileset, location);
}

jint selectionSize() {
  return static_cast<jint>(FilesetList::getInstance()->sizeOfSelectedFilesets());
}

// Calls the static size setter of the class; false when Java threw.
bool reportSize(JNIEnv* env, jclass cls, const char* setter, int tpoint, const char* function) {
  jmethodID method = env->GetStaticMethodID(cls, setter, "(I)V");
  if (!method) {
    env->ExceptionClear();
    ureTraceErrorText(function, tpoint, "Null method id");
    return true;
  }
  env->CallStaticVoidMethod(cls, method, selectionSize());
  return !iJavaFailed(env, function, tpoint + 1);
}

}  // namespace

#define FSU_NATIVE(name) Java_com_vorlix_zyb_install_core_FilesetUtility_##name

extern "C" {

JNIEXPORT jstring JNICALL FSU_NATIVE(getComponentLevelStringNative)(JNIEnv* env, jclass, jint id) {
  URETraceScope t(__func__);
  char version[VERSION_SIZE] = {0};
  const int rc = filesetOf(id, t.name())
                     ? iGetInstalledFilesetVersion(static_cast<unsigned int>(id), version,
                                                   VERSION_SIZE)
                     : NOT_INSTALLED;
  if (rc != 0) {
    ureTraceInt(t.name(), 10, rc);
    generateNativeException(env, rc, "FilesetUtility.getComponentLevelString(int)",
                            "FilesetUtility::getInstalledFilesetVersion(const char*, char*, int)");
    return nullptr;
  }
  jstring level = createJavaString(env, version);
  if (iJavaFailed(env, t.name(), 20)) return nullptr;
  return level;
}

JNIEXPORT jlong JNICALL FSU_NATIVE(getSpaceRequiredForComponentNative)(JNIEnv*, jclass, jint id) {
  URETraceScope t(__func__);
  if (!filesetOf(id, t.name())) return 0;
  const uint32_t size =
      static_cast<uint32_t>(iGetAvailableZYBFilesetSize(static_cast<unsigned int>(id)));
  return static_cast<jlong>(size);
}

JNIEXPORT jboolean JNICALL FSU_NATIVE(isComponentInstalledNative__I)(JNIEnv*, jclass, jint id) {
  URETraceScope t(__func__);
  Fileset* fileset = filesetOf(id, t.name());
  return fileset && iIsFilesetInstalled(*fileset) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL FSU_NATIVE(isComponentInstalledNative__Ljava_lang_String_2)(
    JNIEnv* env, jclass, jstring token) {
  URETraceScope t(__func__);
  JavaChars text(env, token, t.name(), "Null cString");
  if (!text.get()) return JNI_FALSE;
  Fileset* fileset = FilesetList::getInstance()->getFilesetByToken(text.get());
  return fileset && iIsFilesetInstalled(*fileset) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL FSU_NATIVE(isComponentAvailableNative__I)(JNIEnv*, jclass, jint id) {
  URETraceScope t(__func__);
  static const bool suite = suiteOnMedia();
  if (suite && id == ADMIN_SERVER_FILESET) {
    ureTraceText(t.name(), 20, "ADMIN_SERVER_IGNORED_ON_TIRVO");
    return JNI_FALSE;
  }
  return availableOnMedia(filesetOf(id, t.name())) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL FSU_NATIVE(isComponentAvailableNative__Ljava_lang_String_2)(
    JNIEnv* env, jclass, jstring token) {
  URETraceScope t(__func__);
  static const bool suite = suiteOnMedia();
  JavaChars text(env, token, t.name());
  if (!text.get()) return JNI_FALSE;
  if (suite && strcmp(text.get(), ADMIN_SERVER_TOKEN) == 0) {
    ureTraceText(t.name(), 20, "ADMIN_SERVER_IGNORED_ON_TIRVO");
    return JNI_FALSE;
  }
  Fileset* fileset = FilesetList::getInstance()->getFilesetByToken(text.get());
  return availableOnMedia(fileset) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL FSU_NATIVE(isProductInstalledNative)(JNIEnv* env, jclass,
                                                                jstring product) {
  URETraceScope t(__func__);
  JavaChars text(env, product, t.name(), "Null cString");
  if (!text.get()) return JNI_FALSE;
  ProductList* products = ProductList::getInstance();
  Product* found = products->getProductByToken(text.get());
  return found && products->isInstalled(*found) ? JNI_TRUE : JNI_FALSE;
}

// Without a current product in the catalogue all three sizes are 0.
JNIEXPORT void JNICALL FSU_NATIVE(getProductInstallSizesNative)(JNIEnv* env, jclass cls) {
  URETraceScope t(__func__);
  ProductList* products = ProductList::getInstance();
  char token[LOCATION_SIZE];
  Product* product = products->getProductByToken(URE::getInstance()->getCurrentProduct(token));
  PIResetAllSelected();
  if (!product) ureTraceErrorText(t.name(), 10, "No current product");
  if (product && !products->selected(product->token)) {
    ureTraceErrorText(t.name(), 20, "Error selecting product");
  }
  bool going = reportSize(env, cls, "setCompactInstallSize", 30, t.name());
  if (going && product) {
    for (Product::iterator it = product->begin(); it != product->end(); ++it) {
      product->selectTypical(*it);
    }
  }
  going = going && reportSize(env, cls, "setTypicalPlusInstallSize", 40, t.name());
  if (going && product) product->selectAll();
  going = going && reportSize(env, cls, "setCustomFullInstallSize", 50, t.name());
  PIResetAllSelected();
}

JNIEXPORT jint JNICALL Java_com_vorlix_zyb_install_feature_BaseComponent_setSelectedNative(
    JNIEnv* env, jclass, jboolean selected, jstring token) {
  URETraceScope t(__func__);
  JavaChars text(env, token, t.name(), "Null cString");
  if (!text.get()) return JNI_RC_FAILED;
  Fileset* fileset = FilesetList::getInstance()->getFilesetByToken(text.get());
  if (fileset && selected) fileset->setSelected();
  if (fileset && !selected) fileset->resetSelected();
  return selectionSize();
}

JNIEXPORT jint JNICALL Java_com_vorlix_zyb_install_core_ILang_setSelectedNative(
    JNIEnv* env, jclass, jboolean selected, jstring token) {
  URETraceScope t(__func__);
  JavaChars text(env, token, t.name(), "Null cString");
  if (!text.get()) return JNI_RC_FAILED;
  Language* language = LanguageList::getInstance()->getLanguage(text.get());
  if (language && selected) language->setSelected();
  if (language && !selected) language->resetSelected();
  return selectionSize();
}

}  // extern "C"
