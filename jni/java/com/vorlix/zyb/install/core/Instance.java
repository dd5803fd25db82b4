package com.vorlix.zyb.install.core;

/**
 * A database-engine instance as the engine knows it, addressed by the handle
 * the engine gives for its name. The natives read no field: every one takes
 * the handle, and a handle of 0 gives its failure value.
 */
public class Instance {
  static {
    NativeLibrary.load();
  }

  private long nativeAddress;

  /** The instance of that name; an unknown name gets an instance of its own. */
  public Instance(String name) {
    nativeAddress = getInstanceAddressNative(name);
  }

  public long getNativeAddress() {
    return nativeAddress;
  }

  /**
   * Frees the engine's instance when it was made for this object's unknown
   * name; an instance the engine keeps stays. The object has no handle after.
   */
  public synchronized void dispose() {
    deleteInstanceObjectNative(nativeAddress);
    nativeAddress = 0;
  }

  public static native long getInstanceAddressNative(String name);

  public static native String getAuthTypeNative(long handle);

  public static native boolean getAutostartNative(long handle);

  public static native String getTCPServiceNameNative(long handle);

  public static native int getTCPPortNumberNative(long handle);

  public static native int getFCMStartPortNative(long handle);

  public static native int getFCMEndPortNative(long handle);

  public static native boolean isActiveNative(long handle);

  public static native String getDefaultNodeTypeNative();

  public static native String getNodeTypeNative(long handle);

  public static native void deleteInstanceObjectNative(long handle);
}
