package com.vorlix.zyb.install.core;

/** The product catalogue as the wizard's component pages see it. */
public final class FilesetUtility {
  static {
    NativeLibrary.load();
  }

  private static int compactInstallSize = -1;
  private static int typicalPlusInstallSize = -1;
  private static int customFullInstallSize = -1;

  private FilesetUtility() {}

  public static synchronized void setCompactInstallSize(int size) {
    compactInstallSize = size;
  }

  public static synchronized void setTypicalPlusInstallSize(int size) {
    typicalPlusInstallSize = size;
  }

  public static synchronized void setCustomFullInstallSize(int size) {
    customFullInstallSize = size;
  }

  public static synchronized int getCompactInstallSize() {
    return compactInstallSize;
  }

  public static synchronized int getTypicalPlusInstallSize() {
    return typicalPlusInstallSize;
  }

  public static synchronized int getCustomFullInstallSize() {
    return customFullInstallSize;
  }

  public static native String getComponentLevelStringNative(int fileset);

  public static native long getSpaceRequiredForComponentNative(int fileset);

  public static native boolean isComponentInstalledNative(int fileset);

  public static native boolean isComponentInstalledNative(String token);

  public static native boolean isComponentAvailableNative(int fileset);

  public static native boolean isComponentAvailableNative(String token);

  public static native boolean isProductInstalledNative(String product);

  /** Hands the three install sizes of the current product to the setters. */
  public static native void getProductInstallSizesNative();
}
