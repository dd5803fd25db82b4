package com.vorlix.zyb.install.core;

/**
 * The instances registered on the machine. Every object shares the engine's
 * one list, read from the profile registry on first use; finalizeNative drops
 * it, and the next call reads it again.
 */
public class InstanceList {
  static {
    NativeLibrary.load();
  }

  /** Names in registration order, or null when none is registered. */
  public static native String[] getInstanceNamesNative();

  /** The instance directory the global registry records; "" when none. */
  public static native String getInstancePathFromGlobalRegNative(String name);

  public static native String getWordWidthNative(String name);

  public static native boolean anyActiveInstancesNative();

  public static native void finalizeNative();
}
