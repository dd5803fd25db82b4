// Natives of Kiv: whether the administration server is configured on the
// machine.
#include "com_vorlix_zyb_install_core_Kiv.h"
#include "zybikivcfg.h"
#include "zybitrc.h"

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_vorlix_zyb_install_core_Kiv_isKivConfiguredNative(JNIEnv*,
                                                                                      jclass) {
  URETraceScope t(__func__);
  return iIsKIVConfigured() != 0 ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
