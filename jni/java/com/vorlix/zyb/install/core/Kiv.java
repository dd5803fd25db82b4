package com.vorlix.zyb.install.core;

/** The administration server of the machine. */
public final class Kiv {
  static {
    NativeLibrary.load();
  }

  private Kiv() {}

  /** True when a product is installed and the server's directory exists. */
  public static native boolean isKivConfiguredNative();
}
