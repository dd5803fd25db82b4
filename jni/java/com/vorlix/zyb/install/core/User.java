package com.vorlix.zyb.install.core;

/** An operating-system account, read through the engine's account record. */
public class User {
  static {
    NativeLibrary.load();
  }

  private long nativeAddressPtr;

  /** May throw UserQueryTimedOutException when the lookup runs out of time. */
  public User(int uid) {
    nativeAddressPtr = nativeConstructorNative(uid);
  }

  /** May throw UserQueryTimedOutException when the lookup runs out of time. */
  public User(String loginName) {
    nativeAddressPtr = nativeConstructorNative(loginName);
  }

  public long getNativeAddress() {
    return nativeAddressPtr;
  }

  /** Deletes the engine record now. */
  public synchronized void dispose() {
    finalizeNative();
  }

  @Override
  @SuppressWarnings("deprecation")
  protected void finalize() throws Throwable {
    try {
      dispose();
    } finally {
      super.finalize();
    }
  }

  private native long nativeConstructorNative(int uid);

  private native long nativeConstructorNative(String loginName);

  public native int getUIDNative();

  public native int getGIDNative();

  public native String getGroupNameNative();

  public native String getHomeDirectoryNative();

  public native String getUserNameNative();

  public native boolean checkExistsNative();

  public native boolean isWritableNative();

  public static native int getNextAvailableUIDNative();

  public static native boolean usingNISNative();

  public static native String[] getAllUsersNative();

  public native void finalizeNative();
}
