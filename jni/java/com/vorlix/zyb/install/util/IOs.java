package com.vorlix.zyb.install.util;

import com.vorlix.zyb.install.core.NativeLibrary;

/** Questions about the operating system the wizard runs on. */
public final class IOs {
  static {
    NativeLibrary.load();
  }

  private IOs() {}

  public static native boolean is64BitEnabledNative();

  public static native String checkPelosKelrunNative();
}
