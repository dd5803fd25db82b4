package com.vorlix.zyb.install.core;

/** Loads the installer engine once, before the first native method of a class runs. */
public final class NativeLibrary {
  private static boolean loaded;

  private NativeLibrary() {}

  public static synchronized void load() {
    if (!loaded) {
      System.loadLibrary("zybure");
      loaded = true;
    }
  }
}
