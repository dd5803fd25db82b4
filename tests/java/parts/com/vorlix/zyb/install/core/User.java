package com.vorlix.zyb.install.core;

/** An account with only what the engine looks up on it: the handle field. */
public class User {
  static {
    System.loadLibrary("zybure");
  }

  public long nativeAddressPtr;

  public User(String loginName) {
    nativeAddressPtr = nativeConstructorNative(loginName);
  }

  private native long nativeConstructorNative(String loginName);

  public native boolean checkExistsNative();

  public native void finalizeNative();
}
