package com.vorlix.zyb.install.gui.wizard;

/** The wizard's one validation set-up. */
public final class ZYBSetupWizard {
  static {
    System.loadLibrary("zybure");
  }

  private ZYBSetupWizard() {}

  public static native void initializeValidationNative(Object responseFileInfo,
      String instancePrefix, String contactPrefix);
}
