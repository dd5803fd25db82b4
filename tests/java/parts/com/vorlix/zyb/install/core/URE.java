package com.vorlix.zyb.install.core;

/** The engine setting the validation pages need: where the messages are. */
public final class URE {
  static {
    System.loadLibrary("zybure");
  }

  private URE() {}

  public static native void setInstallDirNative(String directory);
}
