package com.vorlix.zyb.install.gui;

import com.vorlix.zyb.install.core.NativeLibrary;

/** Checks single response-file values against the engine's keyword table. */
public final class RspFileKeywordVerifier {
  static {
    NativeLibrary.load();
  }

  private RspFileKeywordVerifier() {}

  /** True when prefix.keyword (keyword alone for a null prefix) may have the value. */
  public static native boolean isValueOkNative(String prefix, String keyword, String value);

  public static native void addInstancePrefixNative(String name);

  public static native void addContactPrefixNative(String name);

  public static native void addNodePrefixNative(String name);

  public static native void addDatabasePrefixNative(String name);

  public static native void setTirvInstancePrefixNative(String name);
}
